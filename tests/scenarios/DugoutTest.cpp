// The dugout as a gameplay scene uses it: every reference handed back, the card spots on the table top's
// collider, the props on the table and on their layers, and the electric lamp swinging on its rope.
#include "tests/TestEngine.h"

#include "content/scenes/Dugout.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using content::DugoutLayout;
using content::DugoutObjects;
using engine::Vector3;
using testing_support::EngineTest;

constexpr int KNIFE_LAYER = 11, LAMP_LAYER = 12, MEDICAMENTS_LAYER = 13;

class Dugout : public EngineTest {
protected:
    // Builds the room, as a scene load does, under a parent moved and turned away from the origin: every
    // position must follow the parent.
    void Build(const Vector3& at = {4.0f, 0.5f, -2.0f}, float yaw = 30.0f) {
        eng->Scenes().Register("DugoutTest", [this, at, yaw](engine::Scene& s) {
            engine::SceneObject* holder = s.CreateObject("Holder");
            holder->GetTransform().SetPosition(at);
            holder->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
            room = content::BuildDugout(s, &holder->GetTransform(), {KNIFE_LAYER, LAMP_LAYER, MEDICAMENTS_LAYER});
            parent = &holder->GetTransform();
        });
        ASSERT_TRUE(eng->Scenes().LoadSceneNow("DugoutTest"));
    }
    // A point of the dugout's own frame, in the world.
    Vector3 World(const Vector3& local) const { return parent->TransformPoint(local); }
    float Height(const engine::Transform& t) const { return parent->InverseTransformPoint(t.Position()).y; }

    DugoutObjects room;
    engine::Transform* parent{nullptr};
};

TEST_F(Dugout, HandsBackEveryReferenceWithThePropsOnTheirLayersAndTheLanternUnlit) {
    Build();
    const DugoutObjects& r = room;
    for (const void* p : std::initializer_list<const void*>{r.root,
                                                            r.tableTop,
                                                            r.tableTopCollider,
                                                            r.deckSpot,
                                                            r.beatenPileSpot,
                                                            r.playerEye,
                                                            r.soldierSpot,
                                                            r.knife,
                                                            r.knifeCollider,
                                                            r.knifeRenderer,
                                                            r.lamp,
                                                            r.lampBody,
                                                            r.lampCollider,
                                                            r.lampRenderer,
                                                            r.lampLight,
                                                            r.lampGlow.get(),
                                                            r.oilLamp,
                                                            r.oilLampFlame,
                                                            r.oilLampLightObject,
                                                            r.oilLampLight,
                                                            r.medicaments,
                                                            r.medicamentsCollider,
                                                            r.medicamentsRenderer,
                                                            r.dust,
                                                            r.ceilingDust})
        ASSERT_NE(p, nullptr);
    ASSERT_FALSE(r.roomLights.empty());
    EXPECT_EQ(&r.root->GetTransform().Root(), &parent->Root());

    // The pointer finds each prop by its layer; the outline finds the renderer on the object it hit.
    EXPECT_EQ(r.knife->Layer(), KNIFE_LAYER);
    EXPECT_EQ(r.lamp->Layer(), LAMP_LAYER);
    EXPECT_EQ(r.medicaments->Layer(), MEDICAMENTS_LAYER);
    EXPECT_EQ(&r.knifeCollider->Object(), r.knife);
    EXPECT_EQ(&r.knifeRenderer->Object(), r.knife);
    EXPECT_EQ(&r.lampCollider->Object(), r.lamp);
    EXPECT_EQ(&r.lampRenderer->Object(), r.lamp);
    EXPECT_EQ(&r.lampBody->Object(), r.lamp);
    EXPECT_EQ(&r.medicamentsCollider->Object(), r.medicaments);
    EXPECT_EQ(&r.medicamentsRenderer->Object(), r.medicaments);
    EXPECT_EQ(&r.tableTopCollider->Object(), r.tableTop);
    for (engine::BoxCollider* c : {r.knifeCollider, r.lampCollider, r.medicamentsCollider, r.tableTopCollider}) {
        EXPECT_TRUE(c->IsActiveAndEnabled());
        EXPECT_FALSE(c->isTrigger);
    }

    // The electric lamp burns at its normal brightness; its glow is the bulb's colour, for a flicker to scale.
    EXPECT_TRUE(r.lampLight->IsActiveAndEnabled());
    EXPECT_FLOAT_EQ(r.lampLight->intensity, 1.0f);
    EXPECT_EQ(r.lampGlow->GetColor(engine::MaterialProperties::EMISSION_COLOR), r.lampGlow->color);
    EXPECT_EQ(r.lamp->GetComponentInChildren<engine::MeshRenderer>(), r.lampRenderer);
    bool bulbGlows = false;
    std::vector<engine::MeshRenderer*> lampParts;
    r.lamp->GetComponentsInChildren(lampParts);
    for (engine::MeshRenderer* part : lampParts)
        bulbGlows = bulbGlows || part->GetMaterial() == r.lampGlow;
    EXPECT_TRUE(bulbGlows);

    // The lantern waits unlit: its flame on a hidden object and not playing, its light hidden.
    EXPECT_FALSE(r.oilLampFlame->Object().ActiveInHierarchy());
    EXPECT_FALSE(r.oilLampFlame->IsPlaying());
    EXPECT_FALSE(r.oilLampLightObject->ActiveSelf());
    EXPECT_EQ(&r.oilLampLight->Object(), r.oilLampLightObject);
    EXPECT_TRUE(r.oilLamp->ActiveInHierarchy());

    // The room leaves the renderer room for lights of its own: at most five, four of them lit now.
    std::vector<engine::Light*> lights;
    r.root->GetComponentsInChildren(lights, true);
    EXPECT_LE(lights.size(), 5u);
    EXPECT_LE(std::count_if(lights.begin(), lights.end(), [](engine::Light* l) { return l->IsActiveAndEnabled(); }), 4);
    for (engine::Light* l : r.roomLights)
        EXPECT_TRUE(l->IsActiveAndEnabled());
    EXPECT_TRUE(r.dust->IsPlaying());
    EXPECT_FALSE(r.ceilingDust->IsPlaying());
}

TEST_F(Dugout, CardSpotsLieJustAboveTheTableTopColliderAndClearOfEveryProp) {
    Build();
    const engine::WorldBox top = room.tableTopCollider->GetWorldBox();
    // The collider's top face is the playing surface: a ray straight down meets it there.
    for (const engine::Transform* spot : {room.deckSpot, room.beatenPileSpot}) {
        const Vector3 above = spot->Position() + parent->Up() * 0.5f;
        const auto hit = room.tableTopCollider->Raycast({above, -parent->Up()});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(parent->InverseTransformPoint(hit->point).y, DugoutLayout::TABLE_SURFACE, 1e-4f);
        const float lift = Height(*spot) - DugoutLayout::TABLE_SURFACE;
        EXPECT_GT(lift, 0.0005f) << "a card laid here would share the table's depth";
        EXPECT_LT(lift, 0.005f) << "a card laid here would float";
        // A whole card laid at the spot, turned any way, stays on the table.
        const Vector3 local = top.toLocal * (spot->Position() - top.center);
        EXPECT_LT(std::abs(local.x) + 0.06f, top.halfExtents.x);
        EXPECT_LT(std::abs(local.z) + 0.06f, top.halfExtents.z);
    }
    EXPECT_NEAR(glm::dot(room.beatenPileSpot->Forward(), parent->Up()), 1.0f, 1e-5f);

    // The props stand on the table top, none of them where the deck, its trump card or the pile go.
    const engine::Transform& deck = *room.deckSpot;
    const engine::Transform& pile = *room.beatenPileSpot;
    struct Area {
        const char* name;
        engine::WorldBox box;
    };
    const std::vector<Area> areas = {
        {"deck", engine::WorldBox::FromMatrix(deck.LocalToWorldMatrix(), {0.0f, 0.02f, 0.0f}, {0.1f, 0.04f, 0.11f})},
        {"trump", engine::WorldBox::FromMatrix(deck.LocalToWorldMatrix(), {0.0f, 0.01f, 0.07f}, {0.11f, 0.02f, 0.09f})},
        {"pile", engine::WorldBox::FromMatrix(pile.LocalToWorldMatrix(), {0.0f, 0.0f, 0.02f}, {0.08f, 0.1f, 0.04f})},
        // Where the attacks and their covers are laid, in the middle of the table.
        {"play area",
         engine::WorldBox::FromMatrix(parent->LocalToWorldMatrix(),
                                      {0.0f, DugoutLayout::TABLE_SURFACE + 0.02f, DugoutLayout::TABLE_CENTRE_Z},
                                      {0.62f, 0.04f, 0.3f})},
    };
    for (engine::SceneObject* prop : {room.knife, room.medicaments, room.oilLamp}) {
        SCOPED_TRACE(prop->Name());
        const auto* renderer = prop->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        const engine::WorldBox box =
            engine::WorldBox::FromMatrix(prop->GetTransform().LocalToWorldMatrix(),
                                         (renderer->mesh->BoundsMin() + renderer->mesh->BoundsMax()) * 0.5f,
                                         renderer->mesh->BoundsMax() - renderer->mesh->BoundsMin());
        EXPECT_NEAR(parent->InverseTransformPoint(prop->GetTransform().Position()).y, DugoutLayout::TABLE_SURFACE,
                    1e-4f);
        const Vector3 local = top.toLocal * (box.center - top.center);
        EXPECT_LT(std::abs(local.x), top.halfExtents.x) << "off the table";
        EXPECT_LT(std::abs(local.z), top.halfExtents.z) << "off the table";
        for (const Area& a : areas)
            EXPECT_FALSE(engine::BoxesOverlap(box, a.box)) << "in the way of the " << a.name;
    }
}

TEST_F(Dugout, TheLampSwingsOnItsRopeAfterABlastBesideItAndComesBackToRest) {
    Build();
    engine::Rigidbody& body = *room.lampBody;
    ASSERT_TRUE(body.rope.enabled);
    Frames(60);
    const Vector3 rest = body.GetTransform().Position();
    const float length = body.RopeLength();
    EXPECT_NEAR(glm::distance(body.RopeAttachWorld(), body.RopeAnchorWorld()), length, 1e-3f);
    EXPECT_GT(body.RopeAnchorWorld().y, rest.y) << "the rope must hold the lamp from above";
    // Hung and left alone it stays where it was built.
    EXPECT_LT(glm::distance(rest, room.lamp->GetTransform().Parent()->Position()), 0.005f);

    // A close strike: the blast where the shelling puts it, beside the rope body's parent.
    const engine::Transform& mount = *body.GetTransform().Parent();
    body.AddExplosionForce(20.0f, mount.Position() + (mount.Right() + mount.Forward()) * -0.2f, 0.5f, 0.0f,
                           engine::ForceMode::Impulse);
    float farthest = 0.0f, stretch = 0.0f;
    Vector3 lightStart = room.lampLight->GetTransform().Position();
    float lightTravel = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        farthest = std::max(farthest, glm::distance(body.GetTransform().Position(), rest));
        stretch = std::max(stretch, glm::distance(body.RopeAttachWorld(), body.RopeAnchorWorld()) - length);
        lightTravel = std::max(lightTravel, glm::distance(room.lampLight->GetTransform().Position(), lightStart));
    }
    EXPECT_GT(farthest, 0.04f) << "the blast hardly moved the lamp";
    EXPECT_LT(farthest, 0.4f) << "the lamp flew off";
    EXPECT_LT(stretch, 1e-3f) << "the rope stretched";
    EXPECT_GT(lightTravel, 0.04f) << "the light stayed behind when the lamp swung";

    // The cable runs from the hook to the shade wherever the lamp is.
    const engine::Transform& cable = *room.root->GetTransform().Find("LampCable");
    EXPECT_LT(glm::distance(cable.Position(), body.RopeAnchorWorld()), 1e-4f);
    EXPECT_LT(glm::distance(cable.TransformPoint({0.0f, -1.0f, 0.0f}), body.RopeAttachWorld()), 0.01f);

    eng->StepSeconds(30.0);
    EXPECT_LT(glm::distance(body.GetTransform().Position(), rest), 0.005f) << "still swinging after 30 s";
    EXPECT_LT(glm::length(body.Velocity()), 0.01f);
    EXPECT_LT(1.0f - std::abs(glm::dot(body.GetTransform().Up(), parent->Up())), 1e-3f) << "left hanging askew";
}

TEST_F(Dugout, EarthFallsFromTheRoofOnlyWhenAStrikeShakesItLoose) {
    Build();
    room.ceilingDust->simulateWithoutGraphics = true; // this engine draws nothing
    Frames(30);
    EXPECT_EQ(room.ceilingDust->ParticleCount(), 0);
    room.ceilingDust->Emit(60);
    EXPECT_EQ(room.ceilingDust->ParticleCount(), 60);
    const float roof = DugoutLayout::CEILING;
    Frames(30);
    float lowest = roof;
    for (const engine::Particle& p : room.ceilingDust->Particles())
        lowest = std::min(lowest, parent->InverseTransformPoint(room.ceilingDust->WorldPosition(p)).y);
    EXPECT_LT(lowest, roof - 0.2f) << "the earth does not fall";
    eng->StepSeconds(3.0);
    EXPECT_EQ(room.ceilingDust->ParticleCount(), 0);
}

} // namespace
