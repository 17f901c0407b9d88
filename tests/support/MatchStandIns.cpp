/*
 * Puts bare objects, colliders and components where the match expects its props and gathers
 * pointers to them in a MatchStage. BuildStandInSampleScene builds that stage first, makes sure
 * there is a deck, and hands both to the match rig. The boxes are measured about each prop's own
 * origin, so a position and its box constants have to change together.
 */
#include "tests/support/MatchStandIns.h"

#include "content/meshes/SoldierModel.h"
#include "content/scenes/Dugout.h"
#include "content/scenes/GameplayView.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/shared/MatchLayers.h"
#include "game/soldier/SoldierAnimatorGraph.h"

namespace testing_support {

namespace {

using content::DugoutLayout;
using content::GameplayView;
using engine::SceneObject;
using engine::Vector3;

// The knife's box as the dugout fits it round the blade and the handle, about the knife's origin on the top.
constexpr Vector3 KNIFE_BOX_CENTRE{0.0f, 0.0132f, 0.0f};
constexpr Vector3 KNIFE_BOX_SIZE{0.298f, 0.0343f, 0.064f};
// The electric lamp: where it rests under its hook, its box about that rest (shade and bulb), and its rope.
constexpr Vector3 LAMP_REST{0.02f, 1.5f, DugoutLayout::TABLE_CENTRE_Z};
constexpr Vector3 LAMP_BOX_CENTRE{0.0f, -0.0055f, 0.0f};
// The top of the box is at -0.0055 + 0.0755 = 0.07, the height at which the rope holds the lamp.
constexpr Vector3 LAMP_BOX_SIZE{0.29f, 0.151f, 0.29f};
constexpr float LAMP_ROPE = 0.45f;
constexpr float LAMP_HOLD = 0.07f; // the rope holds the lamp this far above its centre
// The pot of medicaments on the table's near left corner, and its box about its foot.
constexpr Vector3 POT_SPOT{-0.37f, DugoutLayout::TABLE_SURFACE, 0.34f};
constexpr float POT_YAW = 30.0f;
constexpr Vector3 POT_BOX_CENTRE{0.0f, 0.05f, 0.0f};
// With its centre at 0.05 and a height of 0.1, the box stands exactly on the pot's foot.
constexpr Vector3 POT_BOX_SIZE{0.0823f, 0.1f, 0.0836f};

// Position and angles are local to the parent; they are world values only when no parent is given.
SceneObject* Placed(engine::Scene& scene, const char* name, const Vector3& position, const Vector3& euler = {},
                    engine::Transform* parent = nullptr) {
    SceneObject* object = scene.CreateObject(name, parent);
    object->GetTransform().SetLocalPosition(position);
    object->GetTransform().SetLocalEulerAngles(euler);
    return object;
}

} // namespace

content::MatchStage BuildMatchStandIns(engine::Scene& scene) {
    using Vorlo::Root::Durak::MatchLayers;
    // Comes before the layers of the knife, the lamp and the pot are asked for below.
    MatchLayers::Register();
    content::MatchStage stage;

    SceneObject* table = Placed(scene, "TableTop", {0.0f, DugoutLayout::TABLE_SURFACE, DugoutLayout::TABLE_CENTRE_Z});
    stage.tableTop = table->AddComponent<engine::BoxCollider>();
    // Lowered by half the thickness, so that the top face, not the middle of the box, lies at
    // TABLE_SURFACE.
    stage.tableTop->center = Vector3(0.0f, -DugoutLayout::TABLE_THICKNESS * 0.5f, 0.0f);
    stage.tableTop->size = Vector3(DugoutLayout::TABLE_WIDTH, DugoutLayout::TABLE_THICKNESS, DugoutLayout::TABLE_DEPTH);

    stage.deckSpot = &Placed(scene, "DeckSpot", DugoutLayout::DECK_SPOT)->GetTransform();
    SceneObject* pile = Placed(scene, "BeatenPileSpot", DugoutLayout::BEATEN_PILE_SPOT);
    // The spot's forward axis points straight up and its up axis lies flat, turned by the yaw; at
    // a yaw of 0 it would point along world forward.
    pile->GetTransform().SetRotation(
        engine::LookRotation(engine::Axis::Up, engine::EulerToQuaternion({0.0f, DugoutLayout::BEATEN_PILE_YAW, 0.0f}) *
                                                   engine::Axis::Forward));
    stage.beatenPileSpot = &pile->GetTransform();

    // Only x and z come from KNIFE_CENTRE. The height is the table's surface, since the knife's
    // box is measured from an origin on the top.
    stage.knife = Placed(scene, "Knife",
                         {GameplayView::KNIFE_CENTRE.x, DugoutLayout::TABLE_SURFACE, GameplayView::KNIFE_CENTRE.z},
                         {0.0f, GameplayView::KNIFE_YAW, 0.0f});
    stage.knife->SetLayer(MatchLayers::Knife());
    auto* knifeBox = stage.knife->AddComponent<engine::BoxCollider>();
    knifeBox->center = KNIFE_BOX_CENTRE;
    knifeBox->size = KNIFE_BOX_SIZE;

    // The lamp on its rope over the table, its light and its bulb; the lantern's flame and light, unlit.
    SceneObject* mount = Placed(scene, "LampMount", LAMP_REST);
    // The lamp sits at zero under its mount, so the mount keeps the rest position while the body
    // swings.
    stage.lamp = Placed(scene, "Lamp", {}, {}, &mount->GetTransform());
    stage.lamp->SetLayer(MatchLayers::Lamp());
    auto* lampBox = stage.lamp->AddComponent<engine::BoxCollider>();
    lampBox->center = LAMP_BOX_CENTRE;
    lampBox->size = LAMP_BOX_SIZE;
    stage.lampGlow = engine::Material::Create(engine::ShaderNames::STANDARD, engine::Color(1.0f, 0.86f, 0.6f));
    // The glow starts at the material's own colour, which stays available for relighting the bulb.
    // The lamp's renderer gets a separate material, so changing the glow does not touch it.
    stage.lampGlow->SetColor(engine::MaterialProperties::EMISSION_COLOR, stage.lampGlow->color);
    stage.lampRenderer = stage.lamp->AddComponent<engine::MeshRenderer>();
    stage.lampRenderer->SetMaterial(engine::Material::Create());
    stage.lampBody = stage.lamp->AddComponent<engine::Rigidbody>();
    stage.lampBody->mass = 28.0f;
    stage.lampBody->drag = 0.4f;
    stage.lampBody->rope.enabled = true;
    // The anchor is 0.52 above the lamp's resting centre and the attach point 0.07, which leaves
    // 0.45 between them: exactly the rope's length, so the lamp starts on a taut rope and does not
    // drop.
    stage.lampBody->rope.anchor = Vector3(0.0f, LAMP_ROPE + LAMP_HOLD, 0.0f);
    stage.lampBody->rope.attachPoint = Vector3(0.0f, LAMP_HOLD, 0.0f);
    stage.lampBody->rope.length = LAMP_ROPE;
    // A child of the lamp, 0.2 below its centre, so the light swings along with it.
    stage.lampLight =
        Placed(scene, "LampLight", {0.0f, -0.2f, 0.0f}, {}, &stage.lamp->GetTransform())->AddComponent<engine::Light>();
    SceneObject* flame = Placed(scene, "LanternFlame", {-0.46f, 0.9f, 0.84f});
    // Inactive before the particle system is added, and playOnAwake is off as well: lighting the
    // lantern takes both activating the object and calling Play.
    flame->SetActive(false);
    stage.lanternFlame = flame->AddComponent<engine::ParticleSystem>();
    stage.lanternFlame->playOnAwake = false;
    stage.lanternLight = Placed(scene, "LanternLight", {-0.46f, 0.95f, 0.84f});
    stage.lanternLight->AddComponent<engine::Light>();
    // The stage holds the object and not its Light, so this light is switched by activating the
    // object.
    stage.lanternLight->SetActive(false);

    stage.medicaments = Placed(scene, "Medicaments", POT_SPOT, {0.0f, POT_YAW, 0.0f});
    stage.medicaments->SetLayer(MatchLayers::Medicaments());
    auto* potBox = stage.medicaments->AddComponent<engine::BoxCollider>();
    potBox->center = POT_BOX_CENTRE;
    potBox->size = POT_BOX_SIZE;
    stage.medicamentsRenderer = stage.medicaments->AddComponent<engine::MeshRenderer>();
    stage.medicamentsRenderer->SetMaterial(engine::Material::Create());
    stage.knifeRenderer = stage.knife->AddComponent<engine::MeshRenderer>();
    stage.knifeRenderer->SetMaterial(engine::Material::Create());

    // Turned by 180 degrees to look along -z, back across the table.
    SceneObject* soldier = Placed(scene, "Soldier", {0.0f, 0.0f, DugoutLayout::SOLDIER_Z}, {0.0f, 180.0f, 0.0f});
    stage.enemyAnimator = soldier->AddComponent<engine::Animator>();
    Vorlo::ConfigureSoldierAnimator(*stage.enemyAnimator);
    // The row's position is in the soldier's space, where the half turn flips x and z: a local x
    // of 0.1 would lie at -0.1 in the world.
    stage.enemyCardRow = &Placed(scene, "CardRow", content::SOLDIER_CARD_ROW_AT, content::SOLDIER_CARD_ROW_EULER,
                                 &soldier->GetTransform())
                              ->GetTransform();

    const auto plainBack = content::MakeCardSprite(nullptr);
    stage.cardBacks = {plainBack, plainBack};
    return stage;
}

void BuildStandInSampleScene(engine::Scene& scene, const content::SampleSceneSettings& settings) {
    const content::MatchStage stage = BuildMatchStandIns(scene);
    // Works on a copy, so the caller's settings keep their null deck and each call that needs a
    // deck makes a new one.
    content::SampleSceneSettings withDeck = settings;
    if (!withDeck.deck)
        withDeck.deck = content::MakeDeck(content::SampleSceneSettings::LOWEST_RANK, content::PlainCardFace);
    content::BuildMatchRig(scene, withDeck, stage);
}

} // namespace testing_support
