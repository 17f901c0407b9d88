#pragma once
// The dugout the match is played in: a low log-walled room at night, about 3 m wide and 2.2 m high under
// a roof of logs on three beams, boarded at both ends. The table stands in the middle with the player's seat
// at its near end (-Z) and the soldier's at the far end (+Z); a bunk with a blanket runs along the left wall,
// crates, a shelf with a candle and a rifle stand on the right, a map and a coat hang on the far wall, and the
// entrance behind the player is a canvas curtain between stacks of sandbags. An electric lamp in an enamel
// shade hangs on its cable over the table; a storm lantern, the knife and the pot of medicaments stand on it.
//
// BuildDugout builds all of it under a parent and hands back what a gameplay scene wires its components to:
// the table top's collider for dragging cards, the deck and beaten-pile spots, the three props the pointer
// picks with their colliders on the layers it is given, the lamp's rope-hung body and light, the lantern's
// flame and light (both hidden: the lantern is unlit until the lamp switch lights it), and the room's lights.
//
// Frame: the parent's space, metres. The floor is y = 0, +Z runs from the player's seat over the table to the
// soldier, +X is the player's right. The table is centred on x = 0.
#include "engine/core/Math.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class BoxCollider;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class Scene;
class SceneObject;
class Transform;
} // namespace engine

namespace content {

inline constexpr const char* DUGOUT_SCENE = "Dugout"; // the preview scene (durak --scene Dugout)
// The library pictures (AssetCatalog.h) the room is drawn with, for a scene to prefetch before it builds it.
inline constexpr std::array<std::string_view, 9> DUGOUT_PICTURES = {
    "wood", "cloth", "canvas", "earth", "map", "props", "lantern-glass", "lantern-glow", "shadow"};

// Layer numbers for the props the pointer picks; the game names its layers ("Knife", "Lamp",
// "Medicaments") and passes their numbers in. Each prop's collider object is put on its layer.
struct DugoutLayers {
    int knife{0};
    int lamp{0};
    int medicaments{0};
};

struct DugoutLayout final {
    static constexpr float ROOM_HALF_WIDTH = 1.5f; // inner faces of the log walls at x = -1.5 and 1.5
    static constexpr float ROOM_NEAR_Z = -1.1f;    // the entrance wall, behind the player
    static constexpr float ROOM_FAR_Z = 2.1f;      // the boarded wall behind the soldier
    static constexpr float CEILING = 2.2f;         // under the roof logs; the beams hang 0.18 lower
    static constexpr float TABLE_WIDTH = 1.2f;     // across X
    static constexpr float TABLE_DEPTH = 0.8f;     // along Z, between the two players
    static constexpr float TABLE_THICKNESS = 0.04f;
    static constexpr float TABLE_SURFACE = 0.76f; // height of the playing surface
    static constexpr float TABLE_CENTRE_Z = 0.55f;
    static constexpr float SPOT_LIFT = 0.002f; // the card spots lie this far above the top: cards drawn
                                               // there never share its depth
    // The deck's spot on the player's right and the beaten pile's on his left, on the near half of the top
    // (the deck near enough to the eye that its trump, pushed out towards the player, reads); the pile lies
    // turned by its yaw (degrees), as a heap pushed aside.
    static constexpr engine::Vector3 DECK_SPOT{0.34f, TABLE_SURFACE + SPOT_LIFT, 0.40f};
    static constexpr engine::Vector3 BEATEN_PILE_SPOT{-0.42f, TABLE_SURFACE + SPOT_LIFT, 0.6f};
    static constexpr float BEATEN_PILE_YAW = 20.0f;
    static constexpr float SOLDIER_Z = 1.2f;  // the soldier's root, 0.25 m beyond the far edge
    static constexpr float EYE_HEIGHT = 1.2f; // the player's eye, 0.45 m back from the near edge,
    static constexpr float EYE_BACK = 0.45f;  // looking down at the table
    static constexpr float EYE_PITCH = 35.0f; // degrees below the horizon
};

// What a gameplay scene needs from the dugout. Every pointer is set by BuildDugout.
struct DugoutObjects {
    engine::SceneObject* root{nullptr}; // "Dugout"; everything else hangs below it

    // The table.
    engine::SceneObject* tableTop{nullptr};         // the top slab
    engine::BoxCollider* tableTopCollider{nullptr}; // the slab's box; its top face is the playing surface
    engine::Transform* deckSpot{nullptr};           // the deck is laid here, just above the surface
    engine::Transform* beatenPileSpot{nullptr};     // forward points up: a card given its rotation lies flat
    engine::Transform* playerEye{nullptr};          // the player's eye looking at the table (a play pose)
    engine::Transform* soldierSpot{nullptr};        // on the floor across the table, facing the player: the
                                                    // soldier figure's root (he brings his own crate)

    // The knife, the player's button to end a turn: renderer and collider on one object.
    engine::SceneObject* knife{nullptr};
    engine::BoxCollider* knifeCollider{nullptr};
    engine::MeshRenderer* knifeRenderer{nullptr};

    // The electric lamp over the table. Its object hangs by a rope joint from a point on the middle beam;
    // the rope body's parent sits at the lamp's rest position, so explosion points taken around that parent
    // are beside the lamp.
    engine::SceneObject* lamp{nullptr};   // the shade: renderer, collider and body on one object
    engine::Rigidbody* lampBody{nullptr}; // the rope-hung body that explosions push
    engine::BoxCollider* lampCollider{nullptr};
    engine::MeshRenderer* lampRenderer{nullptr};
    engine::Light* lampLight{nullptr};          // swings with the lamp; intensity 1 is its normal brightness
    std::shared_ptr<engine::Material> lampGlow; // the bulb's material: its colour is the glow, and
                                                // "_EmissionColor" (set to that colour) is what a flicker scales

    // The storm lantern on the table: unlit at first.
    engine::SceneObject* oilLamp{nullptr};            // the lantern itself, always shown
    engine::ParticleSystem* oilLampFlame{nullptr};    // on an inactive object (with the lit glass); not playing
    engine::SceneObject* oilLampLightObject{nullptr}; // inactive; holds oilLampLight
    engine::Light* oilLampLight{nullptr};

    // The pot of medicaments: renderer and collider on one object.
    engine::SceneObject* medicaments{nullptr};
    engine::BoxCollider* medicamentsCollider{nullptr};
    engine::MeshRenderer* medicamentsRenderer{nullptr};

    // The room.
    std::vector<engine::Light*> roomLights;       // the lights that stay as they are whatever the lamps do
    engine::ParticleSystem* dust{nullptr};        // motes drifting in the lamplight, always on
    engine::ParticleSystem* ceilingDust{nullptr}; // earth trickling from the roof: idle; Emit a burst on a strike
};

// Builds the dugout under `parent` (the scene's root when null) and sets the scene's ambient light, fog and
// background. Uses at most five of the renderer's eight lights, four of them lit at the start.
DugoutObjects BuildDugout(engine::Scene& scene, engine::Transform* parent, const DugoutLayers& layers = {});

// "Dugout": the room as the player first sees it, from the seat at the table, with the soldier across it.
// The game's layers are named for the props; no match runs.
void BuildDugoutScene(engine::Scene& scene);

} // namespace content
