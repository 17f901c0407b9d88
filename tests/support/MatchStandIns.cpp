#include "tests/support/MatchStandIns.h"

#include "content/meshes/SoldierModel.h"
#include "content/scenes/Dugout.h"
#include "content/scenes/GameplayView.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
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
    MatchLayers::Register();
    content::MatchStage stage;

    SceneObject* table = Placed(scene, "TableTop", {0.0f, DugoutLayout::TABLE_SURFACE, DugoutLayout::TABLE_CENTRE_Z});
    stage.tableTop = table->AddComponent<engine::BoxCollider>();
    stage.tableTop->center = Vector3(0.0f, -DugoutLayout::TABLE_THICKNESS * 0.5f, 0.0f);
    stage.tableTop->size = Vector3(DugoutLayout::TABLE_WIDTH, DugoutLayout::TABLE_THICKNESS, DugoutLayout::TABLE_DEPTH);

    stage.deckSpot = &Placed(scene, "DeckSpot", DugoutLayout::DECK_SPOT)->GetTransform();
    SceneObject* pile = Placed(scene, "BeatenPileSpot", DugoutLayout::BEATEN_PILE_SPOT);
    pile->GetTransform().SetRotation(engine::LookRotation(
        engine::Axis::Up, engine::EulerToQuaternion({0.0f, DugoutLayout::BEATEN_PILE_YAW, 0.0f}) * engine::Axis::Forward));
    stage.beatenPileSpot = &pile->GetTransform();

    stage.knife = Placed(scene, "Knife", {GameplayView::KNIFE_CENTRE.x, DugoutLayout::TABLE_SURFACE, GameplayView::KNIFE_CENTRE.z},
                         {0.0f, GameplayView::KNIFE_YAW, 0.0f});
    stage.knife->SetLayer(MatchLayers::Knife());
    auto* knifeBox = stage.knife->AddComponent<engine::BoxCollider>();
    knifeBox->center = KNIFE_BOX_CENTRE;
    knifeBox->size = KNIFE_BOX_SIZE;

    SceneObject* soldier = Placed(scene, "Soldier", {0.0f, 0.0f, DugoutLayout::SOLDIER_Z}, {0.0f, 180.0f, 0.0f});
    stage.enemyAnimator = soldier->AddComponent<engine::Animator>();
    Vorlo::ConfigureSoldierAnimator(*stage.enemyAnimator);
    stage.enemyCardRow = &Placed(scene, "CardRow", content::SOLDIER_CARD_ROW_AT, content::SOLDIER_CARD_ROW_EULER,
                                 &soldier->GetTransform())
                              ->GetTransform();

    const auto plainBack = content::MakeCardSprite(nullptr);
    stage.cardBacks = {plainBack, plainBack};
    return stage;
}

void BuildStandInSampleScene(engine::Scene& scene, const content::SampleSceneSettings& settings) {
    const content::MatchStage stage = BuildMatchStandIns(scene);
    content::SampleSceneSettings withDeck = settings;
    if (!withDeck.deck) withDeck.deck = content::MakeDeck(content::SampleSceneSettings::LOWEST_RANK, content::PlainCardFace);
    content::BuildMatchRig(scene, withDeck, stage);
}

} // namespace testing_support
