#include "content/meshes/SoldierModel.h"

#include "content/meshes/MeshLibrary.h"
#include "content/textures/Procedural.h"
#include "content/textures/TextureLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Texture.h"
#include "game/shared/CardRow.h"
#include "game/soldier/SoldierPoseDriver.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::MeshData;
using engine::Quaternion;
using engine::Scene;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// Low poly on purpose: the picture is 144 rows high and the figure fills a fifth of it.
constexpr int RINGS = 3;
constexpr int SEGMENTS = 10;

// ---- measurements (metres). Root space: floor under the hips, +Z towards the table, +X his right. ----
constexpr Vector3 HIPS_AT{0, 0.56f, 0};            // pelvis centre, 10 cm above the seat
constexpr Vector3 HIP_JOINT{0.10f, -0.04f, 0};     // from the hips, mirrored for the left leg
constexpr float THIGH = 0.42f;                     // hip to knee, forward along +Z
constexpr float SHIN = 0.52f;                      // knee to sole, down to the floor
constexpr Vector3 SPINE_AT{0, 0.06f, -0.02f};      // lower back, from the hips
constexpr Vector3 CHEST_AT{0, 0.24f, 0};           // mid back, from the spine
constexpr Vector3 SHOULDER_JOINT{0.20f, 0.21f, 0}; // from the chest, mirrored for the left arm
constexpr Vector3 NECK_AT{0, 0.25f, 0.01f};        // base of the neck, from the chest
constexpr Vector3 HEAD_AT{0, 0.08f, 0.01f};        // skull base, from the neck
constexpr float UPPER_ARM = 0.29f;
constexpr float FOREARM = 0.26f;

// How the opponent's hand lays the row out (the layout writes it again whenever it lays the row out).
constexpr Vector3 CARD_ROW_FIRST{0.0f, -0.07f, -0.01f};
constexpr Vector3 CARD_ROW_STEP{0.08f, 0.0f, 0.0f};

Quaternion Euler(const Vector3& degrees) {
    return engine::EulerToQuaternion(degrees);
}

MeshData Box(const Vector3& size, const Vector3& at, const Vector3& euler = {}) {
    return Transformed(MakeBox(size), at, Euler(euler));
}
MeshData RoundBox(const Vector3& size, float radius, const Vector3& at, const Vector3& euler = {}) {
    return Transformed(MakeRoundedBox(size, radius, 2), at, Euler(euler));
}
MeshData Capsule(float radius, float height, const Vector3& at, const Vector3& euler = {}) {
    return Transformed(MakeCapsule(radius, height, RINGS, SEGMENTS), at, Euler(euler));
}
MeshData Cylinder(float radius, float height, const Vector3& at, const Vector3& euler = {}) {
    return Transformed(MakeCylinder(radius, height, SEGMENTS), at, Euler(euler));
}
MeshData Ball(float radius, const Vector3& at, const Vector3& scale = Vector3(1), int rings = 4, int segments = 8) {
    return Transformed(MakeSphere(radius, rings, segments), at, Quaternion(1, 0, 0, 0), scale);
}
MeshData MirrorX(MeshData mesh) {
    return Transformed(std::move(mesh), glm::scale(engine::Matrix4(1), Vector3(-1, 1, 1)));
}

// A surface of revolution about Y through the profile points (radius, height), listed from the top down;
// normals come from the profile's slope, so a profile that folds back under itself (a rim) shades right.
MeshData Lathe(const std::vector<engine::Vector2>& profile, int segments) {
    MeshData mesh;
    const auto columns = std::uint32_t(segments + 1);
    for (std::size_t j = 0; j < profile.size(); ++j) {
        const engine::Vector2 before = profile[j == 0 ? 0 : j - 1], after = profile[j + 1 < profile.size() ? j + 1 : j];
        const engine::Vector2 tangent = after - before;
        engine::Vector2 n(-tangent.y, tangent.x); // (radial, up), outward for a profile running downward
        n = glm::length(n) > 1e-6f ? glm::normalize(n) : engine::Vector2(0, 1);
        for (int i = 0; i <= segments; ++i) {
            const float angle = 2.0f * std::numbers::pi_v<float> * float(i) / float(segments);
            const float s = i == segments ? 0.0f : std::sin(angle), c = i == segments ? 1.0f : std::cos(angle);
            engine::Vertex v;
            v.position = {profile[j].x * s, profile[j].y, profile[j].x * c};
            v.normal = glm::normalize(Vector3(n.x * s, n.y, n.x * c));
            v.uv = {float(i) / float(segments), float(j) / float(profile.size() - 1)};
            mesh.vertices.push_back(v);
        }
    }
    for (std::uint32_t j = 0; j + 1 < profile.size(); ++j) {
        for (std::uint32_t i = 0; i < std::uint32_t(segments); ++i) {
            const std::uint32_t t0 = j * columns + i, t1 = t0 + 1, b0 = t0 + columns, b1 = b0 + 1;
            if (profile[j + 1].x > 0) mesh.indices.insert(mesh.indices.end(), {b0, b1, t1});
            if (profile[j].x > 0) mesh.indices.insert(mesh.indices.end(), {b0, t1, t0});
        }
    }
    return mesh;
}

// A steel helmet of the period, of no particular army: a deep dome, a short flared rim, lower at the back.
MeshData Helmet() {
    return Lathe({{0.0f, 0.118f},
                  {0.048f, 0.112f},
                  {0.086f, 0.092f},
                  {0.111f, 0.062f},
                  {0.123f, 0.030f},
                  {0.127f, 0.000f},
                  {0.137f, -0.016f},
                  {0.145f, -0.024f},
                  {0.139f, -0.028f},
                  {0.124f, -0.014f},
                  {0.116f, 0.000f}},
                 14);
}

// Fulled greatcoat wool: a dense felt whose weave no longer shows, only uneven dye and fuzz. Each face of a
// part takes the whole picture, so a weave of visible threads would stand out as a checker of a few
// squares on his chest; this has nothing regular to repeat. Tiles like the library's pictures.
engine::Image MakeGreatcoatWool(int size, std::uint32_t seed) {
    engine::Image image(size, size);
    const Noise noise(seed);
    const Rgb base = FromBytes(100, 95, 60), worn = FromBytes(122, 112, 74), deep = FromBytes(70, 66, 42);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            const float mottle = noise.Fbm(u * 3.0f, v * 3.0f, 3, 3, 3);      // uneven dye
            const float rub = noise.Fbm(u * 6.0f + 17.0f, v * 6.0f, 2, 6, 6); // worn, lighter patches
            const float fuzz = noise.Value(u * float(size) * 0.5f, v * float(size) * 0.5f, size / 2, size / 2);
            Rgb colour = Mix(base, deep, Clamp01(0.5f - 0.6f * mottle));
            colour = Mix(colour, worn, Clamp01(rub * 0.8f - 0.2f));
            colour = colour * (0.96f + 0.08f * fuzz);
            image.Pixel(x, y)[0] = UnitToByte(colour.r);
            image.Pixel(x, y)[1] = UnitToByte(colour.g);
            image.Pixel(x, y)[2] = UnitToByte(colour.b);
            image.Pixel(x, y)[3] = 255;
        }
    return image;
}

struct Materials {
    std::shared_ptr<engine::Material> coat, coatDark, trousers, leather, boots, brass, skin, lips, hair, eyes, helmet,
        wood, webbing;
};

Materials MakeMaterials() {
    using engine::Material;
    using engine::Texture;
    // One woollen cloth picture for the coat and the trousers, dyed apart by the colour. The pictures are
    // made once a run: every match builds the soldier again, and the noise behind them costs more than
    // the rest of his build.
    static const engine::Image woolPicture = MakeGreatcoatWool(64, 0x501d1e);
    static const engine::Image steelPicture = MakeMetalTexture(64, 0x4e1e);
    static const engine::Image plankPicture = MakeWoodTexture(64, 0xc7a7e);
    auto cloth = Texture::FromImage(woolPicture, engine::FilterMode::Linear, "SoldierCloth");
    auto metal = Texture::FromImage(steelPicture, engine::FilterMode::Linear, "SoldierHelmet");
    auto wood = Texture::FromImage(plankPicture, engine::FilterMode::Linear, "SoldierCrate");
    Materials m;
    m.coat = Material::Create(engine::ShaderNames::STANDARD, Color(1.05f, 1.0f, 0.86f), cloth);
    m.coatDark = Material::Create(engine::ShaderNames::STANDARD, Color(0.78f, 0.74f, 0.62f), cloth);
    m.trousers = Material::Create(engine::ShaderNames::STANDARD, Color(0.80f, 0.78f, 0.70f), cloth);
    m.webbing = Material::Create(engine::ShaderNames::STANDARD, Color(0.55f, 0.46f, 0.30f));
    m.leather = Material::Create(engine::ShaderNames::STANDARD, Color(0.30f, 0.18f, 0.09f));
    m.boots = Material::Create(engine::ShaderNames::STANDARD, Color(0.11f, 0.08f, 0.06f));
    m.brass = Material::Create(engine::ShaderNames::STANDARD, Color(0.55f, 0.45f, 0.24f));
    m.skin = Material::Create(engine::ShaderNames::STANDARD, Color(0.78f, 0.58f, 0.46f));
    m.lips = Material::Create(engine::ShaderNames::STANDARD, Color(0.36f, 0.18f, 0.14f));
    m.hair = Material::Create(engine::ShaderNames::STANDARD, Color(0.20f, 0.13f, 0.08f));
    m.eyes = Material::Create(engine::ShaderNames::STANDARD, Color(0.05f, 0.04f, 0.03f));
    m.helmet = Material::Create(engine::ShaderNames::STANDARD, Color(0.40f, 0.43f, 0.33f), metal);
    m.wood = Material::Create(engine::ShaderNames::STANDARD, Color(0.80f, 0.66f, 0.50f), wood);
    const char* names[] = {"Coat", "CoatDark", "Trousers", "Leather", "Boots", "Brass",  "Skin",
                           "Lips", "Hair",     "Eyes",     "Helmet",  "Wood",  "Webbing"};
    const std::shared_ptr<Material>* all[] = {&m.coat,   &m.coatDark, &m.trousers, &m.leather, &m.boots,
                                              &m.brass,  &m.skin,     &m.lips,     &m.hair,    &m.eyes,
                                              &m.helmet, &m.wood,     &m.webbing};
    for (std::size_t i = 0; i < std::size(all); ++i)
        (*all[i])->name = std::string("Soldier") + names[i];
    return m;
}

class Builder {
public:
    Builder(Scene& scene) : _scene(scene), _m(MakeMaterials()) {}

    SceneObject* Build(Transform* parent, Vorlo::SoldierJoints& j) {
        SceneObject* root = _scene.CreateObject("Soldier", parent);
        j.root = &root->GetTransform();
        BuildSeat(j);
        j.hips = Joint("Hips", j.root, HIPS_AT);
        BuildHips(j.hips);
        BuildLeg(j, false);
        BuildLeg(j, true);
        j.spine = Joint("Spine", j.hips, SPINE_AT);
        BuildWaist(j.spine);
        j.chest = Joint("Chest", j.spine, CHEST_AT);
        BuildChest(j.chest);
        BuildArm(j, false);
        BuildArm(j, true);
        j.neck = Joint("Neck", j.chest, NECK_AT);
        Part(j.neck, "Neck.Skin", {Cylinder(0.048f, 0.11f, {0, 0.04f, 0})}, _m.skin);
        j.head = Joint("Head", j.neck, HEAD_AT);
        BuildHead(j.head);
        j.cardRow = Joint("CardRow", j.root, SOLDIER_CARD_ROW_AT);
        j.cardRow->SetLocalRotation(Euler(SOLDIER_CARD_ROW_EULER));
        auto* row = j.cardRow->Object().AddComponent<Vorlo::Root::Durak::CardRow>();
        row->first = CARD_ROW_FIRST;
        row->step = CARD_ROW_STEP;
        return root;
    }

private:
    Transform* Joint(const char* name, Transform* parent, const Vector3& at) {
        SceneObject* o = _scene.CreateObject(name, parent);
        o->GetTransform().SetLocalPosition(at);
        return &o->GetTransform();
    }
    // A mesh child of a joint, drawn with one material; the parts of one material are merged into one draw.
    void Part(Transform* joint, const char* name, std::initializer_list<MeshData> parts,
              const std::shared_ptr<engine::Material>& material) {
        SceneObject* o = _scene.CreateObject(name, joint);
        auto* renderer = o->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::Mesh::Create(Merge(parts), name);
        renderer->SetMaterial(material);
    }

    void BuildSeat(Vorlo::SoldierJoints& j) {
        // An ammunition crate on end: planks, two battens and rope handles.
        j.seat = Joint("Seat", j.root, {0, 0, -0.03f});
        const float h = SOLDIER_SEAT_HEIGHT;
        Part(j.seat, "Seat.Crate",
             {RoundBox({0.42f, h, 0.36f}, 0.01f, {0, h * 0.5f, 0}), Box({0.44f, 0.05f, 0.38f}, {0, h - 0.06f, 0}),
              Box({0.44f, 0.05f, 0.38f}, {0, 0.06f, 0})},
             _m.wood);
        Part(
            j.seat, "Seat.Handles",
            {Box({0.02f, 0.025f, 0.12f}, {0.222f, h * 0.55f, 0}), Box({0.02f, 0.025f, 0.12f}, {-0.222f, h * 0.55f, 0})},
            _m.leather);
    }

    void BuildHips(Transform* hips) {
        // Trousers over the seat, and the greatcoat's skirt lying over the thighs and hanging at the back.
        Part(hips, "Hips.Trousers", {RoundBox({0.36f, 0.17f, 0.27f}, 0.06f, {0, -0.015f, -0.01f})}, _m.trousers);
        Part(hips, "Hips.CoatSkirt",
             {RoundBox({0.40f, 0.06f, 0.36f}, 0.025f, {0, 0.045f, 0.10f}, {-4, 0, 0}),
              RoundBox({0.40f, 0.17f, 0.06f}, 0.025f, {0, -0.01f, -0.15f}, {6, 0, 0}),
              RoundBox({0.05f, 0.17f, 0.30f}, 0.02f, {0.19f, -0.01f, 0.04f}),
              RoundBox({0.05f, 0.17f, 0.30f}, 0.02f, {-0.19f, -0.01f, 0.04f})},
             _m.coat);
    }

    void BuildLeg(Vorlo::SoldierJoints& j, bool right) {
        const float side = right ? 1.0f : -1.0f;
        Transform* hip = Joint(right ? "RightHip" : "LeftHip", j.hips, {side * HIP_JOINT.x, HIP_JOINT.y, HIP_JOINT.z});
        Part(hip, right ? "RightThigh" : "LeftThigh",
             {Capsule(0.078f, THIGH + 0.12f, {0, 0, THIGH * 0.5f - 0.02f}, {90, 0, 0})}, _m.trousers);
        Transform* knee = Joint(right ? "RightKnee" : "LeftKnee", hip, {0, 0, THIGH});
        Part(knee, right ? "RightShin" : "LeftShin", {Capsule(0.062f, 0.30f, {0, -0.12f, 0})}, _m.trousers);
        // Tall boots: a shaft to below the knee and a foot pointing forward.
        Part(knee, right ? "RightBoot" : "LeftBoot",
             {Cylinder(0.066f, 0.32f, {0, -SHIN + 0.22f, 0}),
              RoundBox({0.10f, 0.085f, 0.25f}, 0.03f, {0, -SHIN + 0.0425f, 0.06f})},
             _m.boots);
        (right ? j.rightHip : j.leftHip) = hip;
        (right ? j.rightKnee : j.leftKnee) = knee;
    }

    void BuildWaist(Transform* spine) {
        Part(spine, "Waist.Coat", {RoundBox({0.35f, 0.28f, 0.22f}, 0.06f, {0, 0.11f, 0})}, _m.coat);
        // The waist belt with a plain buckle and two ammunition pouches in front.
        Part(spine, "Waist.Belt",
             {RoundBox({0.37f, 0.055f, 0.235f}, 0.02f, {0, 0.07f, 0}),
              RoundBox({0.075f, 0.07f, 0.045f}, 0.01f, {0.095f, 0.06f, 0.118f}),
              RoundBox({0.075f, 0.07f, 0.045f}, 0.01f, {-0.095f, 0.06f, 0.118f})},
             _m.leather);
        Part(spine, "Waist.Buckle", {Box({0.05f, 0.042f, 0.012f}, {0, 0.07f, 0.12f})}, _m.brass);
    }

    void BuildChest(Transform* chest) {
        // The greatcoat's chest, a turned-down collar, shoulder boards and two breast-pocket flaps.
        Part(chest, "Chest.Coat",
             {RoundBox({0.40f, 0.31f, 0.24f}, 0.07f, {0, 0.10f, 0}),
              RoundBox({0.22f, 0.07f, 0.19f}, 0.03f, {0, 0.235f, -0.005f})},
             _m.coat);
        Part(chest, "Chest.Trim",
             {Box({0.10f, 0.018f, 0.06f}, {0.135f, 0.253f, 0}, {0, 0, -12}),
              Box({0.10f, 0.018f, 0.06f}, {-0.135f, 0.253f, 0}, {0, 0, 12}),
              Box({0.085f, 0.03f, 0.012f}, {0.09f, 0.16f, 0.118f}),
              Box({0.085f, 0.03f, 0.012f}, {-0.09f, 0.16f, 0.118f})},
             _m.coatDark);
        Part(chest, "Chest.Buttons",
             {Ball(0.011f, {0.03f, 0.14f, 0.126f}), Ball(0.011f, {0.03f, 0.06f, 0.126f}),
              Ball(0.011f, {0.03f, -0.02f, 0.126f})},
             _m.brass);
        // A cross strap from the right shoulder down to the left hip, over the front and the back.
        Part(chest, "Chest.Strap",
             {Box({0.045f, 0.40f, 0.012f}, {-0.015f, 0.07f, 0.125f}, {0, 0, -33}),
              Box({0.045f, 0.40f, 0.012f}, {-0.015f, 0.07f, -0.125f}, {0, 0, -33}),
              Box({0.05f, 0.012f, 0.25f}, {0.115f, 0.235f, 0}, {0, 0, -12})},
             _m.webbing);
    }

    void BuildArm(Vorlo::SoldierJoints& j, bool right) {
        const float side = right ? 1.0f : -1.0f;
        Transform* shoulder = Joint(right ? "RightShoulder" : "LeftShoulder", j.chest,
                                    {side * SHOULDER_JOINT.x, SHOULDER_JOINT.y, SHOULDER_JOINT.z});
        Part(shoulder, right ? "RightUpperArm" : "LeftUpperArm",
             {Ball(0.072f, {0, -0.01f, 0}, Vector3(1), 4, SEGMENTS),
              Capsule(0.06f, UPPER_ARM + 0.07f, {0, -UPPER_ARM * 0.5f, 0})},
             _m.coat);
        Transform* elbow = Joint(right ? "RightElbow" : "LeftElbow", shoulder, {0, -UPPER_ARM, 0});
        Part(elbow, right ? "RightForearm" : "LeftForearm", {Capsule(0.052f, FOREARM + 0.05f, {0, -FOREARM * 0.5f, 0})},
             _m.coat);
        Part(elbow, right ? "RightCuff" : "LeftCuff", {Cylinder(0.058f, 0.06f, {0, -FOREARM + 0.04f, 0})}, _m.coatDark);
        Transform* wrist = Joint(right ? "RightWrist" : "LeftWrist", elbow, {0, -FOREARM, 0});
        // A mitten of a hand, palm towards the body, with the thumb forward.
        using Vorlo::SoldierHand;
        MeshData hand = Merge({RoundBox({SoldierHand::HALF_THICKNESS * 2.0f, SoldierHand::LENGTH, SoldierHand::DEPTH},
                                        0.014f, {0, SoldierHand::CENTRE_Y, SoldierHand::CENTRE_Z}),
                               Capsule(0.013f, 0.06f, {0.012f, -0.035f, 0.042f}, {-25, 0, 0})});
        Part(wrist, right ? "RightHand" : "LeftHand", {right ? MirrorX(std::move(hand)) : std::move(hand)}, _m.skin);
        (right ? j.rightShoulder : j.leftShoulder) = shoulder;
        (right ? j.rightElbow : j.leftElbow) = elbow;
        (right ? j.rightWrist : j.leftWrist) = wrist;
    }

    void BuildHead(Transform* head) {
        // A long face with a strong nose, heavy brows and a moustache, under a steel helmet.
        Part(head, "Head.Skin",
             {Ball(0.1f, {0, 0.085f, 0.005f}, {0.90f, 1.06f, 1.0f}, 6, 12),
              RoundBox({0.125f, 0.085f, 0.12f}, 0.035f, {0, 0.025f, 0.035f}),
              Box({0.022f, 0.05f, 0.034f}, {0, 0.072f, 0.102f}, {-14, 0, 0}),
              Ball(0.026f, {0.093f, 0.08f, 0.0f}, {0.35f, 1.0f, 0.7f}),
              Ball(0.026f, {-0.093f, 0.08f, 0.0f}, {0.35f, 1.0f, 0.7f})},
             _m.skin);
        // The features as a few plain blocks, each at least one block of the 144-row picture (about 1.1 cm
        // at his seat) and a block of skin apart, so that they read as eyes, brows, moustache and mouth and
        // not run together: straight brows under the helmet's rim, dark slits of eyes, a moustache over a
        // short firm mouth.
        Part(head, "Head.Brows",
             {Box({0.034f, 0.010f, 0.014f}, {0.035f, 0.112f, 0.094f}, {0, 0, 6}),
              Box({0.034f, 0.010f, 0.014f}, {-0.035f, 0.112f, 0.094f}, {0, 0, -6}),
              Box({0.052f, 0.012f, 0.016f}, {0, 0.052f, 0.1f}),
              Box({0.014f, 0.014f, 0.014f}, {0.027f, 0.046f, 0.096f}, {0, 0, 20}),
              Box({0.014f, 0.014f, 0.014f}, {-0.027f, 0.046f, 0.096f}, {0, 0, -20})},
             _m.hair);
        Part(head, "Head.Eyes",
             {Box({0.022f, 0.011f, 0.012f}, {0.034f, 0.091f, 0.096f}),
              Box({0.022f, 0.011f, 0.012f}, {-0.034f, 0.091f, 0.096f})},
             _m.eyes);
        Part(head, "Head.Mouth", {Box({0.034f, 0.009f, 0.012f}, {0, 0.028f, 0.094f})}, _m.lips);
        Part(head, "Head.Helmet", {Transformed(Helmet(), {0, 0.12f, -0.005f}, Euler({-10, 0, 0}))}, _m.helmet);
        Part(head, "Head.ChinStrap",
             {Box({0.012f, 0.11f, 0.012f}, {0.075f, 0.05f, 0.03f}, {20, 0, 0}),
              Box({0.012f, 0.11f, 0.012f}, {-0.075f, 0.05f, 0.03f}, {20, 0, 0})},
             _m.leather);
    }

    Scene& _scene;
    Materials _m;
};

} // namespace

SceneObject* BuildSoldier(Scene& scene, Transform* parent, Vorlo::SoldierJoints* joints) {
    Vorlo::SoldierJoints built;
    SceneObject* root = Builder(scene).Build(parent, built);
    if (joints) *joints = built;
    return root;
}

AnimatedSoldier BuildAnimatedSoldier(Scene& scene, Transform* parent, Vorlo::SoldierAnimatorEvents events) {
    // As a prefab would: the components are created once their fields are set, whenever this is called.
    engine::Engine& engine = scene.GetEngine();
    engine.BeginBatch();
    AnimatedSoldier soldier;
    soldier.root = BuildSoldier(scene, parent, &soldier.joints);
    soldier.animator = soldier.root->AddComponent<engine::Animator>();
    Vorlo::ConfigureSoldierAnimator(*soldier.animator, std::move(events));
    soldier.pose = soldier.root->AddComponent<Vorlo::SoldierPoseDriver>();
    soldier.pose->animator = soldier.animator;
    soldier.pose->joints = soldier.joints;
    engine.EndBatch();
    return soldier;
}

} // namespace content
