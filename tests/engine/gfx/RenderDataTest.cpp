// The headless side of drawing: sprites, materials, textures and particles behave without GL.
#include "engine/core/Log.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/RenderSettings.h"
#include "engine/gfx/SpriteRenderer.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;
using RenderData = testing_support::EngineTest;

// The tolerance of 1e-5 absorbs float rounding: after a 90 degree roll the sines and cosines need
// not come out as exact zeros and ones.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(RenderData, CardSpriteIsCardSizedAndItsCornersFollowPoseAndFlip) {
    auto texture = Texture::FromImage(Image(630, 880), FilterMode::Linear, "face");
    // 10000 is pixels per world unit, so 630 / 10000 = 0.063 wide and 880 / 10000 = 0.088 high.
    auto sprite = Sprite::Create(texture, 10000.0f);
    EXPECT_NEAR(sprite->Size().x, 0.063f, 1e-6f);
    EXPECT_NEAR(sprite->Size().y, 0.088f, 1e-6f);

    SceneObject* card = Make("card");
    auto* r = card->AddComponent<SpriteRenderer>();
    // With the pivot at (0, 0) the object's position is corner 0 itself, so the expected corners
    // are the position plus the rotated width and height, with no half-size offsets.
    r->sprite = Sprite::Create(texture, {0, 0, 630, 880}, {0.0f, 0.0f}, 10000.0f); // pivot bottom-left
    card->GetTransform().SetPosition({1, 2, 3});
    card->GetTransform().SetEulerAngles({0, 0, 90}); // roll: local +X points up
    auto c = r->WorldCorners();
    ExpectNear(c[0], {1, 2, 3});
    ExpectNear(c[1], {1, 2.063f, 3});
    // Corner 2 is opposite the pivot. The roll turns local +Y towards world -X, so the height is
    // taken from x while the width is added to y.
    ExpectNear(c[2], {1 - 0.088f, 2.063f, 3});

    // Mirroring moves the sprite's local x range from 0..0.063 to -0.063..0. The corners keep
    // their order along local X, so corner 0 is now the far end at y = 2 - 0.063 and corner 1 lies
    // on the pivot.
    r->flipX = true; // mirrored about the pivot
    c = r->WorldCorners();
    ExpectNear(c[0], {1, 2 - 0.063f, 3});
    ExpectNear(c[1], {1, 2, 3});
}

TEST_F(RenderData, RenderersAreListedOnlyWhileActiveAndEnabled) {
    SceneObject* o = Make("lamp");
    auto* light = o->AddComponent<Light>();
    auto* mesh = o->AddComponent<MeshRenderer>();
    // Sums how often each component stands in its own list, so 2 means both are listed once. The
    // pointers are compared and never followed, because the last call comes after the object is
    // destroyed.
    auto listed = [&] {
        const auto& l = Light::ActiveLights();
        const auto& m = MeshRenderer::ActiveRenderers();
        return std::count(l.begin(), l.end(), light) + std::count(m.begin(), m.end(), mesh);
    };
    EXPECT_EQ(listed(), 2);
    light->SetEnabled(false);
    EXPECT_EQ(listed(), 1);
    // The light is off the list already, so going from 1 to 0 is the mesh leaving because its
    // object is inactive.
    o->SetActive(false);
    EXPECT_EQ(listed(), 0);
    o->SetActive(true);
    // Activating the object does not undo the light's own disabled flag; it needs both before it
    // is listed again.
    light->SetEnabled(true);
    EXPECT_EQ(listed(), 2);
    Destroy(o);
    // A frame is run before counting, so the destruction has been carried out by then.
    Frames(1);
    EXPECT_EQ(listed(), 0);
}

TEST_F(RenderData, MaterialPropertiesAndOwnCopyPerRenderer) {
    auto shared = Material::Create(ShaderNames::STANDARD, Color(1, 0, 0));
    shared->SetColor(MaterialProperties::EMISSION_COLOR, Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(shared->GetColor("_EmissionColor"), Color(0.5f, 0.25f, 0, 1));
    shared->SetVector("_Color", {0, 1, 0, 1}); // reaches the colour field
    EXPECT_EQ(shared->color, Color(0, 1, 0, 1));
    // A property that was never set reads as zero instead of failing; HasProperty tells the two
    // apart.
    EXPECT_FALSE(shared->HasProperty("_BlockCount"));
    EXPECT_EQ(shared->GetFloat("_BlockCount"), 0.0f);

    auto* a = Make("a")->AddComponent<MeshRenderer>();
    auto* b = Make("b")->AddComponent<MeshRenderer>();
    a->SetMaterial(shared);
    b->SetMaterial(shared);
    // Both renderers start on the shared material. Asking a for its instance gives it a private
    // copy, so the white emission set below must not show through b.
    Material& own = a->MaterialInstance();
    EXPECT_EQ(&own, &a->MaterialInstance()); // one copy, not one per call
    own.SetColor("_EmissionColor", Color::White());
    EXPECT_EQ(b->GetMaterial()->GetColor("_EmissionColor"), Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(a->GetMaterial()->GetColor("_EmissionColor"), Color::White());
}

TEST_F(RenderData, MissingTextureWarnsOnceByNameAndIsMagenta) {
    // The capture has to exist before the load, or the warning would be missed.
    LogCapture log;
    auto t = Texture::Load("Textures/NoSuchPicture");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->IsFallback());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Textures/NoSuchPicture"));
    const std::uint8_t* p = t->GetImage().Pixel(0, 0);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
}

TEST_F(RenderData, ParticlesAreBornAtTheRateAgeAndDieHeadless) {
    SceneObject* o = Make("flame");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->simulateWithoutGraphics = true; // this engine draws nothing
    ps->rateOverTime = 30;
    ps->startLifetime = {0.5f, 0.5f};
    ps->startSpeed = {1, 1};
    ps->coneAngle = 0;
    ps->gravity = {0, -10, 0};
    EXPECT_TRUE(ps->IsPlaying()); // played on awake
    Frames(15);                   // a quarter second at 1/60 s
    // 30 per second for 0.25 s is 7.5 births, so 7 or 8 are both right.
    EXPECT_NEAR(ps->ParticleCount(), 7, 1);
    Frames(45); // past one lifetime: births and deaths balance at rate x lifetime
    // 30 per second x 0.5 s of life = 15.
    EXPECT_NEAR(ps->ParticleCount(), 15, 1);
    // The highest point is v^2 / (2g) = 1 / 20 = 0.05 m; the extra 1e-4 allows for stepping in
    // whole frames.
    for (const Particle& p : ps->Particles()) {
        EXPECT_LT(p.age, p.lifetime);
        // Straight up at 1 m/s against 10 m/s^2 of gravity: never above the top of the parabola.
        EXPECT_LE(ps->WorldPosition(p).y, 0.05f + 1e-4f);
    }
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    // Stop ends the births but lets living particles finish. 31 frames are about 0.517 s, just
    // over the 0.5 s lifetime of the youngest.
    Frames(31);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->looping = false;
    ps->duration = 0.1f;
    ps->Play();
    // 0.1 s at 30 per second gives 3 births. 30 frames are 0.5 s, well past the duration but too
    // early for the first of them to have died.
    Frames(30);
    EXPECT_FALSE(ps->IsPlaying()); // a one-shot stops after its duration
    EXPECT_NEAR(ps->ParticleCount(), 3, 1);
}

// Headless, a system nobody asked to run unseen makes no particle at all: not at its rate, not in a burst.
TEST_F(RenderData, AnUnseenSystemMakesNoParticlesHeadless) {
    auto* ps = Make("dust")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 30;
    Frames(30);
    ps->Emit(20);
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->simulateWithoutGraphics = true;
    // No frame runs between setting the flag and this burst, so exactly 20 appear and the rate
    // adds none.
    ps->Emit(20);
    EXPECT_EQ(ps->ParticleCount(), 20);
}

TEST(RenderSettings, FogAmountOverDistance) {
    engine::RenderSettings s;
    EXPECT_EQ(s.FogAmount(100), 0.0f); // fog off
    s.fog = true;
    s.fogStart = 10;
    s.fogEnd = 20;
    EXPECT_EQ(s.FogAmount(5), 0.0f);
    // Linear fog is the share of the way from start to end: (15 - 10) / (20 - 10) = 0.5, clamped
    // to 0 before and 1 beyond.
    EXPECT_FLOAT_EQ(s.FogAmount(15), 0.5f);
    EXPECT_EQ(s.FogAmount(25), 1.0f);
    s.fogMode = engine::FogMode::Exponential;
    s.fogDensity = 0.1f;
    // The exponent is density x distance = 0.1 x 10 = 1, about 0.632 of fog. The distance counts
    // from 0: fogStart, still 10, plays no part in this mode.
    EXPECT_NEAR(s.FogAmount(10), 1 - std::exp(-1.0f), 1e-6f);
}

TEST(LightFalloff, FullAtTheLightNothingAtRangeAndDecreasing) {
    engine::Light light;
    light.range = 4;
    EXPECT_FLOAT_EQ(light.Attenuation(0), 1.0f);
    EXPECT_EQ(light.Attenuation(4), 0.0f);
    EXPECT_EQ(light.Attenuation(9), 0.0f);
    float last = 1;
    // Steps of 0.25 are exact in float, so the last distance is 3.75 and each value must be
    // strictly below the one before.
    for (float d = 0.25f; d < 4; d += 0.25f) {
        EXPECT_LT(light.Attenuation(d), last);
        last = light.Attenuation(d);
    }
}

} // namespace
