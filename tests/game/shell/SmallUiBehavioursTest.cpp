/*
 * Drives a swaying background object, a component that resizes a texture to the screen, and a
 * unique id component through a headless test engine. The sway tests build an object with a known
 * amplitude and frequency, call its animation methods by hand and compare its position with the
 * sine worked out here. Two of them set the time scale to zero to show that the glide home and the
 * unclamped sway run on real time. The remaining tests let frames pass, or toggle the object's
 * active state, and check what the components did by themselves.
 */
#include "engine/core/Time.h"
#include "engine/gfx/RenderTexture.h"
#include "game/shell/AnimationEntity.h"
#include "game/shell/AspectRatio.h"
#include "game/shell/UniqueID.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

using namespace engine;
using Vorlo::AnimationEntity;

namespace {

constexpr float STEP = Time::FIXED_DELTA_TIME;

class AnimationEntityTest : public testing_support::EngineTest {
protected:
    // Starts away from the origin, so a sway that overwrote the position instead of adding to it
    // would show up.
    AnimationEntity* MakeSway(float amplitude, float frequency, Vector3 euler = {0, 0, 0}) {
        SceneObject* o = Make("Swaying");
        o->GetTransform().SetPosition({10, 20, 0});
        o->GetTransform().SetEulerAngles(euler);
        auto* sway = o->AddComponent<AnimationEntity>();
        sway->_amplitude = amplitude;
        sway->_frequency = frequency;
        return sway;
    }
    static Vector3 Position(const AnimationEntity* a) { return a->GetTransform().Position(); }
};

class SmallUiTest : public testing_support::EngineTest {};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST_F(AnimationEntityTest, OneStepMovesAlongTheObjectsUpByTheSineScaledToTheScreenHeight) {
    struct Case {
        float screenHeight;
        float zAngle;
        bool reverse;
    };
    const Case cases[] = {{1080, 0, false}, {540, 0, false}, {1080, 90, false}, {1080, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.screenHeight << ", z " << c.zAngle << ", reverse "
                                        << c.reverse);
        // The height is set before the step because it scales the result: the same sine moves the
        // object 1.08 times as far at 1080 and 0.54 times at 540.
        nullBackend->SetScreenSize({1920, c.screenHeight});
        AnimationEntity* sway = MakeSway(2.0f, 3.0f, {0, 0, c.zAngle});
        // Up and start are read before the step, as the expected position is built from them. At a
        // z angle of 90 up lies sideways, so a sway fixed to the world's y axis would fail.
        const Vector3 up = sway->GetTransform().Up();
        const Vector3 start = Position(sway);
        sway->Animate(c.reverse);
        const float s = std::sin(STEP * 3.0f);
        const float expected = 2.0f * s * c.screenHeight / 1000.0f * (c.reverse ? -1.0f : 1.0f);
        ExpectNear(Position(sway), start + up * expected);
        ExpectNear(sway->OffsetFromStart(), up * expected);
    }
}

TEST_F(AnimationEntityTest, ZeroFrequencyStaysAndReverseAfterForwardDoesNotCancel) {
    AnimationEntity* still = MakeSway(5.0f, 0.0f);
    const Vector3 stillStart = Position(still);
    // With a frequency of zero the sine's argument stays zero however far the timer runs, so
    // neither direction moves the object despite the amplitude of 5.
    for (int i = 0; i < 100; ++i)
        still->Animate(i % 2 == 0);
    ExpectNear(Position(still), stillStart);

    // Each call advances the timer first, so the backward step is the larger one.
    AnimationEntity* sway = MakeSway(1.0f, 2.0f);
    const Vector3 start = Position(sway);
    sway->Animate(false);
    sway->Animate(true);
    // The first call adds sin(2 * STEP) and the second takes away sin(4 * STEP), leaving a net
    // move downwards. The 1.08 is the default screen height of 1080 over 1000.
    const float net = (std::sin(STEP * 2.0f) - std::sin(2 * STEP * 2.0f)) * 1.08f;
    EXPECT_LT(net, 0.0f);
    ExpectNear(Position(sway), start + Vector3(0, net, 0));
}

TEST_F(AnimationEntityTest, EndAnimateGlidesHomeInRealTimeEveryTime) {
    AnimationEntity* sway = MakeSway(3.0f, 4.0f, {0, 0, 30});
    const Vector3 start = Position(sway);
    eng->GetTime().SetTimeScale(0); // a paused menu still brings its background home
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // 37 steps forwards in the first round, 57 backwards in the second, so the return is tried
        // from different offsets and must work again after it has once finished.
        for (int i = 0; i < 37 + round * 20; ++i)
            sway->Animate(round == 1);
        // Guards the test itself: without a clear distance from the start, the return would prove
        // nothing.
        EXPECT_GT(glm::length(Position(sway) - start), 0.5f);
        sway->EndAnimate();
        eng->StepSeconds(AnimationEntity::RETURN_DURATION * 0.5);
        EXPECT_GT(glm::length(Position(sway) - start), 1e-3f); // on its way, not there at once
        // The second half plus a margin of 0.1 s, so the glide is over whatever way the frames
        // divide its duration.
        eng->StepSeconds(AnimationEntity::RETURN_DURATION * 0.5 + 0.1);
        ExpectNear(Position(sway), start, 1e-3f);
    }
}

TEST_F(AnimationEntityTest, UnclampedSwayRunsOnRealTime) {
    AnimationEntity* sway = MakeSway(2.0f, 3.0f);
    const Vector3 start = Position(sway);
    eng->GetTime().SetTimeScale(0);
    Frames(1);
    sway->AnimateWithoutClamp();
    // With the time scale at zero, scaled time would give t = 0 and no movement; the single
    // frame's real step is what has to reach the timer.
    const float t = float(NullBackend::DEFAULT_STEP);
    const float expected = (2.0f * std::sin(t * 3.0f)) * (2.0f * std::cos(t * 0.3f)) * 1.08f;
    ExpectNear(Position(sway), start + Vector3(0, expected, 0));
    EXPECT_FLOAT_EQ(sway->GetTransform().EulerAngles().z, 0.0f); // no tilt
}

TEST_F(SmallUiTest, AspectRatioKeepsTheTextureSquareAtTheScreenHeight) {
    auto texture = RenderTexture::Create(64, 32);
    auto* aspect = Make("Aspect")->AddComponent<Vorlo::Assets::Game::Scripts::Menu::AspectRatio>();
    aspect->_texture = texture;
    Frames(2); // at least one physics step
    // The texture began as 64 by 32, so both sides must have changed. 1080 is the default screen's
    // height, not its width.
    EXPECT_EQ(texture->Width(), 1080);
    EXPECT_EQ(texture->Height(), 1080);
    const auto version = texture->Version();
    Frames(5);
    EXPECT_EQ(texture->Version(), version); // an unchanged screen does not remake the target
    nullBackend->SetScreenSize({800, 600});
    Frames(2);
    EXPECT_EQ(texture->Width(), 600);
    EXPECT_EQ(texture->Height(), 600);
}

TEST_F(SmallUiTest, UniqueIdIsAStandardRandomUuidAndAStoredOneIsKept) {
    // The fixed 4 is the version digit of a random UUID, and the 8, 9, a or b opening the fourth
    // group is its variant. Upper-case digits would not match.
    const std::regex uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    auto* first = Make("A")->AddComponent<UniqueID>();
    auto* second = Make("B")->AddComponent<UniqueID>();
    EXPECT_TRUE(std::regex_match(first->ID(), uuid)) << first->ID();
    EXPECT_NE(first->ID(), second->ID());

    SceneObject* stored = Make("Stored");
    stored->SetActive(false); // as a builder would: the id is set before the component is created
    auto* kept = stored->AddComponent<UniqueID>();
    kept->id = "kept-id";
    stored->SetActive(true);
    EXPECT_EQ(kept->ID(), "kept-id");

    // Held as a string of its own, so the comparison below still has the earlier id after the
    // component has replaced it.
    const std::string old = first->ID();
    first->ForceGenerateNewID();
    EXPECT_TRUE(std::regex_match(first->ID(), uuid));
    EXPECT_NE(first->ID(), old);
}
