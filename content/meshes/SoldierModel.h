#pragma once
// The opponent soldier: a low-poly seated figure built from the mesh library's primitives, as a hierarchy
// of scene objects with their pivots at the joints (see game/soldier/SoldierRig.h for the frame and the
// joints). He wears a worn olive greatcoat with a leather belt, a cross strap, pouches and a steel helmet
// of no particular army, and sits on an ammunition crate. The figure is about 1.4 m tall seated, built for
// a table top about 0.76 m high whose near edge lies about 0.25 m in front of the root.
#include "engine/core/Math.h"
#include "game/soldier/SoldierAnimatorGraph.h"
#include "game/soldier/SoldierRig.h"

namespace engine {
class Animator;
class Scene;
class SceneObject;
class Transform;
} // namespace engine

namespace Vorlo {
class SoldierPoseDriver;
}

namespace content {

// Height of the crate's top above the floor, where he sits.
inline constexpr float SOLDIER_SEAT_HEIGHT = 0.46f;

// The anchor of the row of cards he holds, in his root's space: at his right, turned about so that the row
// runs towards his left, away from the storm lantern that stands at his right on the table (the mug at his
// left is too low to meet it). Six cards of 0.08 m are centred in front of his chest, a hand's width above
// the table.
inline constexpr engine::Vector3 SOLDIER_CARD_ROW_AT{0.20f, 0.96f, 0.27f};
inline constexpr engine::Vector3 SOLDIER_CARD_ROW_EULER{0.0f, 180.0f, 0.0f};

// Builds the figure under `parent` (the scene's root when null) and returns its root object, named
// "Soldier". When `joints` is given it receives the joint transforms.
engine::SceneObject* BuildSoldier(engine::Scene& scene, engine::Transform* parent,
                                  Vorlo::SoldierJoints* joints = nullptr);

// The figure with its Animator (configured by Vorlo::ConfigureSoldierAnimator) and its pose driver, both
// on the root object: what the gameplay scene's builder adds for the opponent.
struct AnimatedSoldier {
    engine::SceneObject* root{nullptr};
    engine::Animator* animator{nullptr};     // the match's enemyAnimator
    Vorlo::SoldierPoseDriver* pose{nullptr}; // tuning spots (where he lays cards, the knife, the pile)
    Vorlo::SoldierJoints joints;
};
AnimatedSoldier BuildAnimatedSoldier(engine::Scene& scene, engine::Transform* parent,
                                     Vorlo::SoldierAnimatorEvents events = {});

} // namespace content
