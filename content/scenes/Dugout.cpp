#include "content/scenes/Dugout.h"

#include "content/AssetCatalog.h"
#include "content/meshes/MeshLibrary.h"
#include "content/meshes/Props.h"
#include "content/meshes/SoldierModel.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Resources.h"
#include "game/shared/MatchLayers.h"

#include <array>
#include <cmath>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::Material;
using engine::Quaternion;
using engine::SceneObject;
using engine::Texture;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using L = DugoutLayout;

// ---- how the room is lit ----

const Color AMBIENT{0.1f, 0.072f, 0.05f};
const Color FOG{0.035f, 0.025f, 0.018f};
constexpr float FOG_START = 1.2f, FOG_END = 7.0f;
// The electric lamp: its light sits a little below the bulb, so that the table gets more of it than the
// roof right above the shade (the renderer has no shadows for the shade to cast).
const Color LAMP_LIGHT{1.62f, 1.22f, 0.78f};
constexpr float LAMP_RANGE = 3.6f;
constexpr float LAMP_LIGHT_DROP = 0.16f;
const Color BULB_GLOW{1.0f, 0.86f, 0.6f};
constexpr float CABLE_LENGTH = 0.45f; // from the hook on the beam to the top of the shade
constexpr float LAMP_MASS = 28.0f;    // heavy enough that a near strike only rocks it
constexpr float LAMP_DRAG = 0.4f;     // the swing dies away over about fifteen seconds
constexpr float LAMP_ANGULAR_DRAG = 1.5f;
constexpr float LAMP_CENTRE_DROP = 0.07f; // from where the cable holds the shade down to the body's centre
const Color LANTERN_LIGHT{1.7f, 0.95f, 0.42f};
constexpr float LANTERN_RANGE = 2.6f;
// Light thrown back up off the lit table top: the soldier's face, the beams and the roof get a little.
const Color BOUNCE_LIGHT{0.42f, 0.28f, 0.16f};
constexpr float BOUNCE_RANGE = 2.8f;
const Color CANDLE_LIGHT{0.9f, 0.5f, 0.2f};
constexpr float CANDLE_RANGE = 1.3f;
// Night outside: a little cold light where the curtain does not quite close.
const Color NIGHT_LIGHT{0.16f, 0.21f, 0.34f};
constexpr float NIGHT_RANGE = 2.0f;

// ---- where things stand (the dugout's frame) ----

constexpr float TABLE_NEAR_EDGE = L::TABLE_CENTRE_Z - L::TABLE_DEPTH * 0.5f;
const Vector3 KNIFE_SPOT{0.3f, L::TABLE_SURFACE, 0.3f};
constexpr float KNIFE_YAW = 194.0f; // the blade points left across the table
const Vector3 MEDICAMENTS_SPOT{-0.37f, L::TABLE_SURFACE, 0.34f};
const Vector3 LANTERN_SPOT{-0.46f, L::TABLE_SURFACE, 0.84f};
const Vector3 MUG_SPOT{0.47f, L::TABLE_SURFACE, 0.87f};
const Vector3 LAMP_REST{0.02f, L::CEILING - 0.18f - CABLE_LENGTH - LAMP_CENTRE_DROP, L::TABLE_CENTRE_Z};
constexpr std::array<float, 3> BEAM_Z = {-0.55f, L::TABLE_CENTRE_Z, 1.65f};
constexpr float BEAM_HEIGHT = 0.18f;

// A picture of the texture library (AssetCatalog.h), shared by the scenes that draw it; each picture is
// always drawn with the same wrap.
std::shared_ptr<Texture> LibraryTexture(const engine::Resources& resources, const std::string& name,
                                        engine::WrapMode wrap) {
    auto texture = content::LibraryTexture(resources, name);
    texture->SetWrap(wrap);
    return texture;
}

// ---- small components of the room ----

// Draws a cable from a fixed hook to where a rope holds a hanging body: the object holds a mesh one metre
// long down its -Y and is turned and stretched onto the rope every frame, so the cable swings with the lamp.
class HangingCable final : public engine::Component {
public:
    engine::Rigidbody* body{nullptr};

protected:
    void OnStart() override { Follow(); }
    void OnUpdate() override { Follow(); }

private:
    void Follow() {
        if (!body) return;
        const Vector3 anchor = body->RopeAnchorWorld(), end = body->RopeAttachWorld();
        const Vector3 span = end - anchor;
        const float length = glm::length(span);
        if (length < 1e-5f) return;
        Transform& t = GetTransform();
        t.SetPosition(anchor);
        const Vector3 down(0, -1, 0), dir = span / length;
        const Vector3 axis = glm::cross(down, dir);
        const float d = glm::dot(down, dir);
        t.SetRotation(d < -0.9999f ? Quaternion(0, 1, 0, 0)
                                   : glm::normalize(Quaternion(1.0f + d, axis.x, axis.y, axis.z)));
        t.SetLocalScale({1.0f, length, 1.0f});
    }
};

// A candle's unsteady light: a slow waver and a quick flutter around its base intensity.
class FlameFlicker final : public engine::Component {
public:
    engine::Light* light{nullptr};
    float baseIntensity{1.0f};
    float flutter{0.12f};

protected:
    void OnUpdate() override {
        if (!light) return;
        const float t = float(GetEngine().GetTime().ScaledTime());
        const float k = 1.0f + 0.07f * std::sin(t * 3.1f) + 0.04f * std::sin(t * 7.7f + 1.3f) +
                        flutter * (float(_rng.NextDouble()) - 0.5f);
        light->intensity = baseIntensity * k;
    }

private:
    engine::Rng _rng;
};

// Runs a particle system ahead before its first frame, so that the air is already full of dust when the
// room is first seen.
class WarmParticles final : public engine::Component {
public:
    engine::ParticleSystem* system{nullptr};
    float seconds{12.0f};

protected:
    void OnStart() override {
        if (!system) return;
        for (float t = 0.0f; t < seconds; t += 0.1f)
            system->Simulate(0.1f);
    }
};

// ---- building ----

class Builder final {
public:
    Builder(engine::Scene& scene, Transform* root) : _scene(scene), _root(root) {}

    SceneObject* Empty(const char* name, const Vector3& position, Transform* parent = nullptr,
                       const Quaternion& rotation = Quaternion(1, 0, 0, 0)) {
        SceneObject* o = _scene.CreateObject(name, parent ? parent : _root);
        o->GetTransform().SetLocalPosition(position);
        o->GetTransform().SetLocalRotation(rotation);
        return o;
    }
    SceneObject* Solid(const char* name, engine::MeshData mesh, const std::shared_ptr<Material>& material,
                       const Vector3& position, const Quaternion& rotation = Quaternion(1, 0, 0, 0),
                       Transform* parent = nullptr) {
        SceneObject* o = Empty(name, position, parent, rotation);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Create(std::move(mesh), name);
        r->SetMaterial(material);
        return o;
    }
    // A soft shadow lying on a surface at `position`, `size` across (x, z).
    void Shadow(const Vector3& position, const Vector2& size, float darkness, float yaw = 0.0f) {
        SceneObject* o = Empty("Shadow", position + Vector3(0.0f, 0.0015f, 0.0f), nullptr,
                               engine::EulerToQuaternion({90.0f, yaw, 0.0f}));
        o->GetTransform().SetLocalScale({size.x, size.y, 1.0f});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = shadowSprite;
        r->color = Color(1, 1, 1, darkness);
        r->sortingOrder = SHADOW_ORDER;
    }
    engine::Light* PointLight(const char* name, const Vector3& position, const Color& colour, float range,
                              Transform* parent = nullptr) {
        auto* light = Empty(name, position, parent)->AddComponent<engine::Light>();
        light->color = colour;
        light->intensity = 1.0f;
        light->range = range;
        return light;
    }

    static constexpr int SHADOW_ORDER = -20;            // under every card
    std::shared_ptr<const engine::Sprite> shadowSprite; // the soft dark disc every Shadow draws

private:
    engine::Scene& _scene;
    Transform* _root;
};

std::shared_ptr<Material> Mat(const std::shared_ptr<Texture>& texture, const Color& colour, const char* name) {
    auto m = Material::Create(engine::ShaderNames::STANDARD, colour, texture);
    m->name = name;
    return m;
}

engine::ParticleSystem* Flame(SceneObject* at, float scale) {
    auto* ps = at->AddComponent<engine::ParticleSystem>();
    ps->rateOverTime = 70.0f;
    ps->startLifetime = {0.25f, 0.45f};
    ps->startSpeed = {0.03f * scale, 0.07f * scale};
    ps->startSize = {0.012f * scale, 0.02f * scale};
    ps->coneAngle = 8.0f;
    ps->shapeRadius = 0.002f * scale;
    ps->gravity = {0.0f, 0.1f * scale, 0.0f}; // hot air rises
    ps->sizeOverLifetime = {1.0f, 0.3f};
    ps->colorOverLifetime.keys = {{0.0f, Color(1.0f, 0.95f, 0.65f, 0.9f)},
                                  {0.45f, Color(1.0f, 0.6f, 0.18f, 0.75f)},
                                  {1.0f, Color(0.55f, 0.12f, 0.0f, 0.0f)}};
    ps->blend = engine::ParticleBlend::Additive;
    ps->simulationSpace = engine::SimulationSpace::World;
    ps->sortingOrder = 10;
    return ps;
}

// Cloth and canvas pictures hold a coarse weave: repeat them so that a thread is a few millimetres.
engine::MeshData Weave(engine::MeshData mesh, float repeats) {
    ScaleUv(mesh, {repeats, repeats});
    return mesh;
}

void FitCollider(engine::BoxCollider* collider, const engine::Mesh& mesh, float margin = 0.0f) {
    collider->center = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
    collider->size = mesh.BoundsMax() - mesh.BoundsMin() + Vector3(2.0f * margin);
}

} // namespace

DugoutObjects BuildDugout(engine::Scene& scene, Transform* parent, const DugoutLayers& layers) {
    const engine::Resources& resources = scene.GetEngine().GetResources();
    engine::RenderSettings& rs = scene.renderSettings;
    rs.ambientLight = AMBIENT;
    rs.backgroundColor = FOG;
    rs.fog = true;
    rs.fogMode = engine::FogMode::Linear;
    rs.fogColor = FOG;
    rs.fogStart = FOG_START;
    rs.fogEnd = FOG_END;

    DugoutObjects out;
    out.root = scene.CreateObject("Dugout", parent);
    Transform* root = &out.root->GetTransform();
    Builder b(scene, root);
    b.shadowSprite =
        engine::Sprite::CreateWithWidth(LibraryTexture(resources, "shadow", engine::WrapMode::Clamp), 1.0f);

    // Textures and materials.
    auto wood = LibraryTexture(resources, "wood", engine::WrapMode::Repeat);
    auto canvas = LibraryTexture(resources, "canvas", engine::WrapMode::Repeat);
    auto cloth = LibraryTexture(resources, "cloth", engine::WrapMode::Repeat);
    auto earth = LibraryTexture(resources, "earth", engine::WrapMode::Repeat);
    auto atlas = LibraryTexture(resources, "props", engine::WrapMode::Clamp);
    auto map = LibraryTexture(resources, "map", engine::WrapMode::Clamp);

    const auto tableWood = Mat(wood, Color(0.82f, 0.76f, 0.7f), "TableWood");
    const auto frameWood = Mat(wood, Color(0.58f, 0.5f, 0.42f), "FrameWood");
    const auto boards = Mat(wood, Color(0.74f, 0.62f, 0.5f), "Boards");
    const auto logs = Mat(wood, Color(0.6f, 0.48f, 0.38f), "Logs");
    const auto beams = Mat(wood, Color(0.62f, 0.5f, 0.4f), "Beams");
    const auto crateWood = Mat(wood, Color(0.62f, 0.6f, 0.44f), "CrateWood");
    const auto ground = Mat(earth, Color(1.0f, 1.0f, 1.0f), "Earth");
    const auto backing = Mat(earth, Color(0.45f, 0.42f, 0.4f), "EarthBehind");
    const auto bags = Mat(canvas, Color(0.82f, 0.76f, 0.64f), "Sandbags");
    const auto tarp = Mat(canvas, Color(0.5f, 0.47f, 0.38f), "Tarp");
    const auto wool = Mat(cloth, Color(1.12f, 1.04f, 1.0f), "Blanket"); // grey-brown wool
    const auto coatCloth = Mat(cloth, Color(0.62f, 0.6f, 0.52f), "Coat");
    const auto props = Mat(atlas, Color(1.0f, 1.0f, 1.0f), "Props");
    // The shade's white inside is seen from right under the light: a touch darker, so that it glows
    // rather than burns out.
    const auto shadeEnamel = Mat(atlas, Color(0.72f, 0.7f, 0.66f), "LampShade");
    const auto mapPaper = Mat(map, Color(0.92f, 0.88f, 0.8f), "Map");
    const auto flex = Mat(nullptr, Color(0.06f, 0.05f, 0.045f), "Cable");
    out.lampGlow = Mat(nullptr, BULB_GLOW, "BulbGlow");
    out.lampGlow->SetColor(engine::MaterialProperties::EMISSION_COLOR, BULB_GLOW);

    // ---- the shell of the room ----
    const float width = 2.0f * L::ROOM_HALF_WIDTH, length = L::ROOM_FAR_Z - L::ROOM_NEAR_Z;
    const float midZ = (L::ROOM_FAR_Z + L::ROOM_NEAR_Z) * 0.5f;
    b.Solid("Floor",
            [&] {
                engine::MeshData floor = MakeBox({width + 0.2f, 0.1f, length + 0.2f});
                ScaleUv(floor, {width * 0.6f, length * 0.6f});
                return floor;
            }(),
            ground, {0.0f, -0.05f, midZ});
    // Earth shows between the logs and the boards.
    b.Solid("EarthLeft", MakeBox({0.1f, L::CEILING + 0.2f, length + 0.4f}), backing,
            {-L::ROOM_HALF_WIDTH - 0.3f, L::CEILING * 0.5f, midZ});
    b.Solid("EarthRight", MakeBox({0.1f, L::CEILING + 0.2f, length + 0.4f}), backing,
            {L::ROOM_HALF_WIDTH + 0.3f, L::CEILING * 0.5f, midZ});
    b.Solid("EarthFar", MakeBox({width + 0.4f, L::CEILING + 0.2f, 0.1f}), backing,
            {0.0f, L::CEILING * 0.5f, L::ROOM_FAR_Z + 0.12f});
    b.Solid("EarthNear", MakeBox({width + 0.4f, L::CEILING + 0.2f, 0.1f}), backing,
            {0.0f, L::CEILING * 0.5f, L::ROOM_NEAR_Z - 0.5f});

    b.Solid("LogWallLeft", MakeLogWall(length, L::CEILING + 0.05f, 11), logs, {-L::ROOM_HALF_WIDTH, 0.0f, midZ},
            engine::EulerToQuaternion({0, 90, 0}));
    b.Solid("LogWallRight", MakeLogWall(length, L::CEILING + 0.05f, 12), logs, {L::ROOM_HALF_WIDTH, 0.0f, midZ},
            engine::EulerToQuaternion({0, -90, 0}));
    b.Solid("FarWall", MakeBoardWall(width, L::CEILING, 13), boards, {0.0f, 0.0f, L::ROOM_FAR_Z},
            engine::EulerToQuaternion({0, 180, 0}));
    // The entrance wall: boards either side of the doorway and over it.
    constexpr float DOOR_LEFT = -0.6f, DOOR_RIGHT = 0.35f, DOOR_TOP = 1.78f;
    b.Solid("NearWallLeft", MakeBoardWall(DOOR_LEFT + L::ROOM_HALF_WIDTH, L::CEILING, 14), boards,
            {(DOOR_LEFT - L::ROOM_HALF_WIDTH) * 0.5f, 0.0f, L::ROOM_NEAR_Z});
    b.Solid("NearWallRight", MakeBoardWall(L::ROOM_HALF_WIDTH - DOOR_RIGHT, L::CEILING, 15), boards,
            {(DOOR_RIGHT + L::ROOM_HALF_WIDTH) * 0.5f, 0.0f, L::ROOM_NEAR_Z});
    // (A hand's breadth behind the boards beside it where they overlap, so that no two boards share a depth.)
    b.Solid("NearWallTop", MakeBoardWall(DOOR_RIGHT - DOOR_LEFT + 0.04f, L::CEILING - DOOR_TOP, 16), boards,
            {(DOOR_LEFT + DOOR_RIGHT) * 0.5f, DOOR_TOP, L::ROOM_NEAR_Z - 0.015f});
    b.Solid("DoorCurtain", Weave(MakeCurtain(DOOR_RIGHT - DOOR_LEFT + 0.12f, DOOR_TOP + 0.02f, 17), 7.0f), tarp,
            {(DOOR_LEFT + DOOR_RIGHT) * 0.5f, 0.0f, L::ROOM_NEAR_Z - 0.06f});
    for (float x : {DOOR_LEFT - 0.06f, DOOR_RIGHT + 0.06f})
        b.Solid("DoorPost", MakeBeam({DOOR_TOP + 0.1f, 0.12f, 0.12f}, 18), beams,
                {x, (DOOR_TOP + 0.1f) * 0.5f, L::ROOM_NEAR_Z + 0.07f}, engine::EulerToQuaternion({0, 0, 90}));
    b.Solid("DoorLintel", MakeBeam({DOOR_RIGHT - DOOR_LEFT + 0.36f, 0.14f, 0.13f}, 19), beams,
            {(DOOR_LEFT + DOOR_RIGHT) * 0.5f, DOOR_TOP + 0.07f, L::ROOM_NEAR_Z + 0.075f});

    // The roof: logs on three beams, the beams on posts against the side walls.
    b.Solid("Roof", MakeRoofLogs(width + 0.2f, length + 0.2f, 20), logs, {0.0f, L::CEILING, midZ});
    std::uint32_t seed = 21;
    for (float z : BEAM_Z) {
        b.Solid("Beam", MakeBeam({width, BEAM_HEIGHT, 0.16f}, seed++), beams,
                {0.0f, L::CEILING - BEAM_HEIGHT * 0.5f, z});
        for (float side : {-1.0f, 1.0f})
            b.Solid("Post", MakeBeam({L::CEILING - BEAM_HEIGHT, 0.14f, 0.14f}, seed++), beams,
                    {side * (L::ROOM_HALF_WIDTH - 0.07f), (L::CEILING - BEAM_HEIGHT) * 0.5f, z},
                    engine::EulerToQuaternion({0, 0, 90}));
    }
    for (float z : {L::ROOM_NEAR_Z + 0.08f, L::ROOM_FAR_Z - 0.08f})
        for (float side : {-1.0f, 1.0f})
            b.Solid("CornerPost", MakeBeam({L::CEILING, 0.14f, 0.14f}, seed++), beams,
                    {side * (L::ROOM_HALF_WIDTH - 0.06f), L::CEILING * 0.5f, z},
                    engine::EulerToQuaternion({0, 0, 90 + side}));

    // Sandbags either side of the entrance and in the far left corner.
    b.Solid("SandbagsDoorRight", Weave(MakeSandbagWall(L::ROOM_HALF_WIDTH - DOOR_RIGHT - 0.15f, 8, 30), 3.0f), bags,
            {(DOOR_RIGHT + 0.1f + L::ROOM_HALF_WIDTH) * 0.5f, 0.0f, L::ROOM_NEAR_Z + 0.32f});
    b.Solid("SandbagsDoorLeft", Weave(MakeSandbagWall(DOOR_LEFT + L::ROOM_HALF_WIDTH - 0.15f, 6, 31), 3.0f), bags,
            {(DOOR_LEFT - 0.1f - L::ROOM_HALF_WIDTH) * 0.5f, 0.0f, L::ROOM_NEAR_Z + 0.32f});
    b.Solid("SandbagsFarCorner", Weave(MakeSandbagWall(0.95f, 3, 32), 3.0f), bags, {-0.95f, 0.0f, L::ROOM_FAR_Z - 0.3f},
            engine::EulerToQuaternion({0, 180, 0}));
    b.Solid("Duckboard", MakeDuckboard(0.7f, 0.66f, 33), boards, {-0.12f, 0.0f, L::ROOM_NEAR_Z + 0.7f});

    // ---- the table and the seats ----
    const Vector3 topSize(L::TABLE_WIDTH, L::TABLE_THICKNESS, L::TABLE_DEPTH);
    out.tableTop = b.Solid("TableTop", MakeTableTop(topSize), tableWood, {0.0f, L::TABLE_SURFACE, L::TABLE_CENTRE_Z});
    out.tableTopCollider = out.tableTop->AddComponent<engine::BoxCollider>();
    out.tableTopCollider->center = Vector3(0.0f, -L::TABLE_THICKNESS * 0.5f, 0.0f);
    out.tableTopCollider->size = topSize;
    b.Solid("TableFrame", MakeTableFrame(topSize, L::TABLE_SURFACE), frameWood, {0.0f, 0.0f, L::TABLE_CENTRE_Z});
    b.Shadow({0.0f, 0.0f, L::TABLE_CENTRE_Z}, {1.7f, 1.25f}, 0.75f);

    const Vector3 playerSeat(0.0f, 0.0f, TABLE_NEAR_EDGE - L::EYE_BACK - 0.05f);
    b.Solid("PlayerStool", MakeStool(40), frameWood, playerSeat, engine::EulerToQuaternion({0, 4, 0}));
    b.Shadow(playerSeat, {0.5f, 0.45f}, 0.6f);
    out.playerEye = &b.Empty("PlayerEye", {0.0f, L::EYE_HEIGHT, TABLE_NEAR_EDGE - L::EYE_BACK}, nullptr,
                             engine::EulerToQuaternion({L::EYE_PITCH, 0, 0}))
                         ->GetTransform();
    out.soldierSpot =
        &b.Empty("SoldierSpot", {0.0f, 0.0f, L::SOLDIER_Z}, nullptr, engine::EulerToQuaternion({0, 180, 0}))
             ->GetTransform();
    b.Shadow({0.0f, 0.0f, L::SOLDIER_Z}, {0.75f, 0.6f}, 0.7f);

    out.deckSpot = &b.Empty("DeckSpot", L::DECK_SPOT)->GetTransform();
    out.beatenPileSpot =
        &b.Empty("BeatenPileSpot", L::BEATEN_PILE_SPOT, nullptr,
                 engine::LookRotation(engine::Axis::Up,
                                      engine::EulerToQuaternion({0, L::BEATEN_PILE_YAW, 0}) * engine::Axis::Forward))
             ->GetTransform();

    // ---- the props the player clicks ----
    out.knife = b.Solid("Knife", MakeKnife(), props, KNIFE_SPOT, engine::EulerToQuaternion({0, KNIFE_YAW, 0}));
    out.knife->SetLayer(layers.knife);
    out.knifeRenderer = out.knife->GetComponent<engine::MeshRenderer>();
    out.knifeCollider = out.knife->AddComponent<engine::BoxCollider>();
    FitCollider(out.knifeCollider, *out.knifeRenderer->mesh, 0.004f); // a thin knife is easy to miss
    b.Shadow(KNIFE_SPOT, {0.3f, 0.07f}, 0.5f, KNIFE_YAW);

    out.medicaments =
        b.Solid("Medicaments", MakeMedicamentPot(), props, MEDICAMENTS_SPOT, engine::EulerToQuaternion({0, 30, 0}));
    out.medicaments->SetLayer(layers.medicaments);
    out.medicamentsRenderer = out.medicaments->GetComponent<engine::MeshRenderer>();
    out.medicamentsCollider = out.medicaments->AddComponent<engine::BoxCollider>();
    FitCollider(out.medicamentsCollider, *out.medicamentsRenderer->mesh);
    b.Shadow(MEDICAMENTS_SPOT, {0.13f, 0.13f}, 0.6f);

    // The electric lamp: its mount sits where the lamp rests, the rope's hook 0.45 m up on the middle beam.
    SceneObject* mount = b.Empty("LampMount", LAMP_REST);
    const Vector3 hook(0.0f, CABLE_LENGTH + LAMP_CENTRE_DROP, 0.0f);
    out.lamp = b.Solid("ElectricLamp", Translated(MakeLampShade(), {0.0f, LAMP_CENTRE_DROP, 0.0f}), shadeEnamel,
                       Vector3(0.0f), Quaternion(1, 0, 0, 0), &mount->GetTransform());
    out.lamp->SetLayer(layers.lamp);
    out.lampRenderer = out.lamp->GetComponent<engine::MeshRenderer>();
    SceneObject* bulb = b.Solid("Bulb", MakeLampBulb(), out.lampGlow, {0.0f, LAMP_CENTRE_DROP - 0.058f, 0.0f},
                                Quaternion(1, 0, 0, 0), &out.lamp->GetTransform());
    out.lampCollider = out.lamp->AddComponent<engine::BoxCollider>();
    {
        const auto& shade = *out.lampRenderer->mesh;
        const auto& glass = *bulb->GetComponent<engine::MeshRenderer>()->mesh;
        const Vector3 lo = glm::min(shade.BoundsMin(), glass.BoundsMin() + bulb->GetTransform().LocalPosition());
        const Vector3 hi = glm::max(shade.BoundsMax(), glass.BoundsMax() + bulb->GetTransform().LocalPosition());
        out.lampCollider->center = (lo + hi) * 0.5f;
        out.lampCollider->size = hi - lo;
    }
    out.lampBody = out.lamp->AddComponent<engine::Rigidbody>();
    out.lampBody->mass = LAMP_MASS;
    out.lampBody->drag = LAMP_DRAG;
    out.lampBody->angularDrag = LAMP_ANGULAR_DRAG;
    out.lampBody->rope.enabled = true;
    out.lampBody->rope.anchorOnParent = true;
    out.lampBody->rope.anchor = hook;
    out.lampBody->rope.attachPoint = Vector3(0.0f, LAMP_CENTRE_DROP, 0.0f);
    out.lampBody->rope.length = CABLE_LENGTH;
    out.lampLight = b.PointLight("LampLight", {0.0f, LAMP_CENTRE_DROP - 0.058f - 0.06f - LAMP_LIGHT_DROP, 0.0f},
                                 LAMP_LIGHT, LAMP_RANGE, &out.lamp->GetTransform());
    SceneObject* cable =
        b.Solid("LampCable", Translated(MakeCylinder(0.0045f, 1.0f, 6), {0.0f, -0.5f, 0.0f}), flex, LAMP_REST + hook);
    cable->AddComponent<HangingCable>()->body = out.lampBody;
    // The flex runs from the hook along the beam to the wall.
    b.Solid(
        "BeamFlex",
        Translated(Rotated(MakeCylinder(0.004f, L::ROOM_HALF_WIDTH - 0.1f, 5), engine::EulerToQuaternion({0, 0, 90})),
                   {(L::ROOM_HALF_WIDTH - 0.1f) * 0.5f, 0.0f, 0.0f}),
        flex, {LAMP_REST.x, L::CEILING - BEAM_HEIGHT - 0.006f, LAMP_REST.z + 0.05f});

    // The storm lantern, its glass seen through (a picture facing the player's seat), its flame and light
    // hidden until the lamp switch lights it.
    out.oilLamp = b.Solid("OilLamp", MakeStormLantern(), props, LANTERN_SPOT, engine::EulerToQuaternion({0, 20, 0}));
    b.Shadow(LANTERN_SPOT, {0.22f, 0.2f}, 0.65f);
    const Vector3 toSeat = out.playerEye->LocalPosition() - LANTERN_SPOT;
    const Quaternion facing = engine::LookRotation(glm::normalize(Vector3(toSeat.x, 0.0f, toSeat.z)));
    const Vector3 globe = LANTERN_SPOT + Vector3(0.0f, LANTERN_GLOBE_CENTRE_Y, 0.0f);
    auto glassSprite = [&](const char* name, std::shared_ptr<Texture> picture, Transform* under, int order,
                           std::shared_ptr<Material> material) {
        SceneObject* o = b.Empty(name, under ? Vector3(0.0f) : globe, under, under ? Quaternion(1, 0, 0, 0) : facing);
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = engine::Sprite::CreateWithWidth(std::move(picture), LANTERN_GLOBE_RADIUS * 2.0f);
        r->sortingOrder = order;
        r->material = std::move(material);
        return o;
    };
    SceneObject* glass =
        glassSprite("LanternGlass", LibraryTexture(resources, "lantern-glass", engine::WrapMode::Clamp), nullptr, 47,
                    Material::Create(engine::ShaderNames::SPRITE_LIT));
    SceneObject* flame = b.Empty("LanternFlame", LANTERN_SPOT + Vector3(0.0f, LANTERN_WICK_Y + 0.004f, 0.0f));
    flame->SetActive(false);
    out.oilLampFlame = Flame(flame, 1.0f);
    out.oilLampFlame->playOnAwake = false;
    SceneObject* litGlass = glassSprite("LitGlass", LibraryTexture(resources, "lantern-glow", engine::WrapMode::Clamp),
                                        &glass->GetTransform(), 48, nullptr);
    litGlass->GetTransform().SetParent(&flame->GetTransform(), true); // shows and hides with the flame
    out.oilLampLightObject = b.Empty("LanternLight", LANTERN_SPOT + Vector3(0.0f, LANTERN_WICK_Y + 0.05f, 0.0f));
    out.oilLampLight = out.oilLampLightObject->AddComponent<engine::Light>();
    out.oilLampLight->color = LANTERN_LIGHT;
    out.oilLampLight->range = LANTERN_RANGE;
    out.oilLampLightObject->SetActive(false);

    // ---- what makes the place lived in ----
    b.Solid("Mug", MakeMug(), props, MUG_SPOT, engine::EulerToQuaternion({0, -120, 0}));
    b.Shadow(MUG_SPOT, {0.12f, 0.12f}, 0.55f);

    // The bunk along the left wall, a blanket thrown over it and a rolled coat for a pillow.
    const Vector3 bunkSize(0.7f, 0.42f, 1.9f);
    const Vector3 bunkAt(-L::ROOM_HALF_WIDTH + 0.4f, 0.0f, 0.65f);
    b.Solid("Bunk", MakeBunk(bunkSize), boards, bunkAt);
    b.Shadow(bunkAt, {0.9f, 2.1f}, 0.6f);
    b.Solid("Blanket", Weave(MakeBlanket(bunkSize.x + 0.04f, 1.35f, 0.26f, 41), 4.0f), wool,
            bunkAt + Vector3(0.0f, bunkSize.y, 0.22f), engine::EulerToQuaternion({0, 2, 0}));
    b.Solid("Pillow", Weave(MakeSandbag({0.5f, 0.13f, 0.26f}, 42), 3.0f), coatCloth,
            bunkAt + Vector3(0.0f, bunkSize.y, -0.72f), engine::EulerToQuaternion({0, 84, 0}));

    // Crates in the far right corner with a helmet on them.
    const Vector3 crateSize(0.62f, 0.3f, 0.32f);
    const Vector3 crates(L::ROOM_HALF_WIDTH - 0.3f, 0.0f, 1.6f);
    b.Solid("AmmoCrate", MakeAmmoCrate(crateSize), crateWood, crates, engine::EulerToQuaternion({0, 92, 0}));
    b.Solid("AmmoCrate", MakeAmmoCrate(crateSize), crateWood, crates + Vector3(-0.02f, crateSize.y + 0.006f, 0.04f),
            engine::EulerToQuaternion({0, 84, 0}));
    b.Solid("AmmoCrate", MakeAmmoCrate(crateSize), crateWood, crates + Vector3(-0.05f, 0.0f, -0.68f),
            engine::EulerToQuaternion({0, 97, 0}));
    b.Shadow(crates + Vector3(-0.03f, 0.0f, -0.3f), {0.55f, 1.55f}, 0.6f);
    b.Solid("Helmet", MakeHelmet(), props, crates + Vector3(-0.02f, 2.0f * crateSize.y + 0.012f, 0.05f),
            engine::EulerToQuaternion({-6, 30, 4}));
    // The rifle leans against the right wall in the candle's light, turned to show its side to the table.
    b.Solid("Rifle", MakeRifle(), props, {L::ROOM_HALF_WIDTH - 0.2f, 0.0f, 1.2f},
            engine::EulerToQuaternion({0, 0, -10}) * engine::EulerToQuaternion({0, -47, 0}));

    // The second stool by the right wall, under a shelf with a candle and tins.
    const Vector3 stool(L::ROOM_HALF_WIDTH - 0.42f, 0.0f, 0.55f);
    b.Solid("Stool", MakeStool(43), frameWood, stool, engine::EulerToQuaternion({0, 70, 0}));
    b.Shadow(stool, {0.5f, 0.45f}, 0.55f);
    b.Solid("Tin", MakeTin(0.04f, 0.1f), props, stool + Vector3(0.05f, 0.46f, -0.06f));
    const Vector3 shelf(L::ROOM_HALF_WIDTH - 0.02f, 1.2f, 0.95f);
    b.Solid("Shelf", MakeShelf(0.62f, 0.2f), boards, shelf, engine::EulerToQuaternion({0, -90, 0}));
    b.Solid("Tin", MakeTin(0.035f, 0.09f), props, shelf + Vector3(-0.1f, 0.0f, 0.18f));
    b.Solid("Tin", MakeTin(0.03f, 0.07f), props, shelf + Vector3(-0.12f, 0.0f, 0.1f));
    const Vector3 candle = shelf + Vector3(-0.1f, 0.0f, -0.12f);
    b.Solid("Candle", MakeCandle(), props, candle);
    SceneObject* candleFlame = b.Empty("CandleFlame", candle + Vector3(0.0f, CANDLE_WICK_Y + 0.003f, 0.0f));
    Flame(candleFlame, 0.7f);
    engine::Light* candleLight =
        b.PointLight("CandleLight", candle + Vector3(-0.05f, 0.12f, 0.0f), CANDLE_LIGHT, CANDLE_RANGE);
    auto* flicker = candleFlame->AddComponent<FlameFlicker>();
    flicker->light = candleLight;
    flicker->baseIntensity = 1.0f;

    // A map pinned to the far wall, and a coat hanging on a peg.
    b.Solid("Map", MakeMapSheet(0.44f, 0.33f), mapPaper, {0.55f, 1.32f, L::ROOM_FAR_Z - 0.004f},
            engine::EulerToQuaternion({0, 180, 2}));
    b.Solid("Coat", Weave(MakeCurtain(0.46f, 0.95f, 44), 4.0f), coatCloth, {-0.72f, 0.72f, L::ROOM_FAR_Z - 0.05f},
            engine::EulerToQuaternion({0, 180, 0}));
    b.Solid("Peg", MakeCylinder(0.012f, 0.08f, 6), beams, {-0.72f, 1.68f, L::ROOM_FAR_Z - 0.04f},
            engine::EulerToQuaternion({90, 0, 0}));
    // A haversack hung on the post by the bunk, a bucket at the bunk's foot.
    b.Solid("Haversack", Weave(MakeHaversack(), 2.0f), tarp, {-L::ROOM_HALF_WIDTH + 0.07f, 1.62f, BEAM_Z[1] - 0.1f},
            engine::EulerToQuaternion({0, 90, 3}));
    const Vector3 bucket(-0.68f, 0.0f, 1.72f);
    b.Solid("Bucket", MakeBucket(), props, bucket, engine::EulerToQuaternion({0, 40, 0}));
    b.Shadow(bucket, {0.34f, 0.34f}, 0.6f);

    // ---- light and air ----
    out.roomLights.push_back(
        b.PointLight("TableBounce", {0.0f, L::TABLE_SURFACE + 0.25f, L::TABLE_CENTRE_Z}, BOUNCE_LIGHT, BOUNCE_RANGE));
    out.roomLights.push_back(candleLight);
    out.roomLights.push_back(b.PointLight(
        "NightThroughDoor", {(DOOR_LEFT + DOOR_RIGHT) * 0.5f, 1.1f, L::ROOM_NEAR_Z + 0.15f}, NIGHT_LIGHT, NIGHT_RANGE));

    SceneObject* motes = b.Empty("DustMotes", {0.0f, 1.3f, L::TABLE_CENTRE_Z});
    out.dust = motes->AddComponent<engine::ParticleSystem>();
    out.dust->rateOverTime = 16.0f;
    out.dust->maxParticles = 260;
    out.dust->startLifetime = {9.0f, 15.0f};
    out.dust->startSpeed = {0.04f, 0.2f};
    out.dust->drag = 0.5f;
    out.dust->coneAngle = 180.0f;
    out.dust->shapeRadius = 0.6f;
    out.dust->startSize = {0.006f, 0.012f};
    out.dust->gravity = {0.0f, -0.002f, 0.0f};
    out.dust->startColor = {Color(0.9f, 0.7f, 0.45f, 0.06f), Color(1.0f, 0.85f, 0.6f, 0.2f)};
    out.dust->colorOverLifetime.keys = {
        {0.0f, Color(1, 1, 1, 0)}, {0.2f, Color(1, 1, 1, 1)}, {0.8f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
    out.dust->simulationSpace = engine::SimulationSpace::World;
    out.dust->blend = engine::ParticleBlend::Additive;
    motes->AddComponent<WarmParticles>()->system = out.dust;

    SceneObject* roofDust = b.Empty("CeilingDust", {LAMP_REST.x, L::CEILING - 0.02f, L::TABLE_CENTRE_Z}, nullptr,
                                    engine::EulerToQuaternion({180, 0, 0})); // emits downwards
    out.ceilingDust = roofDust->AddComponent<engine::ParticleSystem>();
    out.ceilingDust->playOnAwake = false;
    out.ceilingDust->looping = false;
    out.ceilingDust->rateOverTime = 0.0f;
    out.ceilingDust->maxParticles = 200;
    out.ceilingDust->startLifetime = {0.9f, 1.6f};
    out.ceilingDust->startSpeed = {0.05f, 0.3f};
    out.ceilingDust->coneAngle = 12.0f;
    out.ceilingDust->shapeRadius = 0.7f;
    out.ceilingDust->startSize = {0.012f, 0.03f};
    out.ceilingDust->gravity = {0.0f, -1.6f, 0.0f};
    out.ceilingDust->drag = 0.8f;
    out.ceilingDust->startColor = {Color(0.45f, 0.36f, 0.27f, 0.8f), Color(0.62f, 0.5f, 0.38f, 0.9f)};
    out.ceilingDust->colorOverLifetime.keys = {{0.0f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
    out.ceilingDust->simulationSpace = engine::SimulationSpace::World;
    out.ceilingDust->blend = engine::ParticleBlend::Alpha;
    out.ceilingDust->Stop(); // idle even when built straight into a running scene
    return out;
}

void BuildDugoutScene(engine::Scene& scene) {
    using Vorlo::Root::Durak::MatchLayers;
    MatchLayers::Register();
    const DugoutObjects room =
        BuildDugout(scene, nullptr, {MatchLayers::Knife(), MatchLayers::Lamp(), MatchLayers::Medicaments()});
    BuildSoldier(scene, room.soldierSpot);

    SceneObject* eye = scene.CreateObject("Main Camera");
    eye->GetTransform().SetPosition(room.playerEye->Position());
    eye->GetTransform().SetRotation(room.playerEye->Rotation());
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = 60.0f;
    camera->nearClipPlane = 0.01f;
    camera->farClipPlane = 50.0f;
}

} // namespace content
