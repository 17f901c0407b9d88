#include "content/scenes/SampleScene.h"

#include "content/meshes/MeshLibrary.h"
#include "content/scenes/ResultScreen.h"
#include "content/scenes/TableHud.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/match/MatchLayers.h"
#include "game/match/MenuButton.h"
#include "game/match/RestartButton.h"
#include "game/match/SoldierAnimation.h"
#include "game/match/WinManager.h"
#include "game/shell/AnimationEntity.h"
#include "game/shell/GameplayEntryPoint.h"
#include "game/table/CardHandler.h"

#include <fmt/format.h>

namespace content {

namespace {

using namespace Vorlo::Root::Durak;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

constexpr float CARD_WIDTH = 0.063f; // metres, as a real card
constexpr float CARD_HEIGHT = 0.088f;
constexpr float CARD_TEXELS_PER_METRE = 4000.0f; // the card pictures are 252 x 352

// ---- poses of the table, in metres ----
const Vector3 TABLE_TOP_CENTRE{0.0f, 0.75f, 0.55f};
const Vector3 TABLE_TOP_SIZE{1.3f, 0.04f, 0.8f};
constexpr float TABLE_SURFACE = 0.77f;
const Vector3 PLAYER_SEAT{0.0f, 1.15f, 0.0f};
const Vector3 OVERVIEW_POSITION{0.0f, 1.7f, -0.35f};
const Vector3 OVERVIEW_EULER{45.0f, 0.0f, 0.0f};
const Vector3 PLAY_POSITION{0.0f, 1.25f, 0.02f};
const Vector3 PLAY_EULER{38.0f, 0.0f, 0.0f};
const Vector3 DECK_SPOT{0.45f, TABLE_SURFACE + 0.002f, 0.6f};
const Vector3 BEATEN_PILE_SPOT{-0.5f, TABLE_SURFACE + 0.002f, 0.6f};
constexpr float BEATEN_PILE_YAW = 20.0f;
const Vector3 TABLE_RULES_SPOT{0.0f, TABLE_SURFACE + 0.004f, 0.55f};
const Vector3 ENEMY_HAND_SPOT{-0.45f, 1.02f, 1.0f};
const Vector3 KNIFE_SPOT{0.33f, TABLE_SURFACE + 0.01f, 0.3f};
const Vector3 KNIFE_SIZE{0.03f, 0.02f, 0.22f};
const Vector3 SOLDIER_SPOT{0.0f, 0.9f, 1.15f};

std::shared_ptr<engine::Mesh> BoxMesh(const Vector3& size, const char* name) {
    return std::make_shared<engine::Mesh>(MakeBox(size), name);
}

SceneObject* Box(engine::Scene& scene, const char* name, const Vector3& position, const Vector3& size,
                 engine::Transform* parent = nullptr) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->GetTransform().SetPosition(position);
    o->AddComponent<engine::MeshRenderer>()->mesh = BoxMesh(size, name);
    return o;
}

std::shared_ptr<const engine::Sprite> CardPicture(std::string name) {
    auto sprite = engine::Sprite::Create(
        nullptr, engine::SpriteRect{0, 0, CARD_WIDTH * CARD_TEXELS_PER_METRE, CARD_HEIGHT * CARD_TEXELS_PER_METRE},
        {0.5f, 0.5f}, CARD_TEXELS_PER_METRE);
    sprite->name = std::move(name);
    return sprite;
}

// The card template: the root (moved between deck, hands, table and pile) with its trigger volume, the
// visual holder as its first child, and the face and back images under it. The root's rotation, a card
// lying flat on the table, is the template's own rotation.
engine::Prefab CardTemplate() {
    return [](engine::Scene& scene, engine::Transform* parent) {
        SceneObject* root = scene.CreateObject("Card", parent);
        root->GetTransform().SetLocalRotation(engine::EulerToQuaternion(Vector3(90.0f, 0.0f, 0.0f)));
        auto* volume = root->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->size = Vector3(CARD_WIDTH, CARD_HEIGHT, 0.002f);
        SceneObject* visual = scene.CreateObject("Visual", &root->GetTransform());
        SceneObject* face = scene.CreateObject("Face", &visual->GetTransform());
        SceneObject* back = scene.CreateObject("Back", &visual->GetTransform());
        auto* handler = root->AddComponent<CardHandler>();
        handler->cardSprite = face->AddComponent<engine::SpriteRenderer>();
        handler->backgroundSprite = back->AddComponent<engine::SpriteRenderer>();
        handler->greenColor = engine::Color(0.55f, 1.0f, 0.55f, 1.0f);
        handler->redColor = engine::Color(1.0f, 0.5f, 0.5f, 1.0f);
        return root;
    };
}

// The soldier across the table: idle, waiting for the player, taking his own turn, his card moves and, in
// the story, his death.
engine::Animator* BuildSoldier(engine::Scene& scene) {
    SceneObject* soldier = Box(scene, "Soldier", SOLDIER_SPOT, Vector3(0.5f, 0.9f, 0.3f));
    auto* animator = soldier->AddComponent<engine::Animator>();
    animator->AddState({"Idle", 2.0f});
    animator->AddState({"WaitsForPlayer", 2.0f});
    animator->AddState({"OwnTurn", 2.0f});
    animator->AddState({SoldierAnimation::LAY_CARD, 1.0f, "Idle"});
    animator->AddState({SoldierAnimation::SWEEP_TABLE, 1.2f, "Idle"});
    animator->AddState({SoldierAnimation::BEATEN_PILE, 1.2f, "Idle"});
    animator->AddState({SoldierAnimation::KNIFE_TAP, 1.2f, "Idle"});
    animator->AddState({"Dead", 3.0f});
    animator->AddBool(SoldierAnimation::PLAYER_TURN);
    animator->AddBool(SoldierAnimation::ENEMY_TURN);
    animator->AddTrigger(SoldierAnimation::IS_DEAD);
    animator->AddTransition({"", "Dead", SoldierAnimation::IS_DEAD});
    animator->AddTransition({"Idle", "WaitsForPlayer", SoldierAnimation::PLAYER_TURN, true});
    animator->AddTransition({"WaitsForPlayer", "Idle", SoldierAnimation::PLAYER_TURN, false});
    animator->AddTransition({"Idle", "OwnTurn", SoldierAnimation::ENEMY_TURN, true});
    animator->AddTransition({"OwnTurn", "Idle", SoldierAnimation::ENEMY_TURN, false});
    animator->SetDefaultState("Idle");
    return animator;
}

} // namespace

std::shared_ptr<CardStorage> MakeDeck(CardTypes lowest) {
    auto deck = std::make_shared<CardStorage>();
    for (MastTypes suit : {MastTypes::HEART, MastTypes::DIAMOND, MastTypes::CLUB, MastTypes::SPADE})
        for (int rank = int(lowest); rank <= int(CardTypes::ACE); ++rank) {
            const CardTypes r = CardTypes(rank);
            deck->Cards.push_back(
                std::make_shared<Card>(r, suit, CardPicture(fmt::format("Cards/{}_{}", ToString(suit), ToString(r)))));
        }
    return deck;
}

std::shared_ptr<CardStorage> DeckAsset() {
    static const std::shared_ptr<CardStorage> asset = MakeDeck(SampleSceneSettings::LOWEST_RANK);
    return asset;
}

void BuildSampleScene(engine::Scene& scene, const SampleSceneSettings& settings) {
    MatchLayers::Register();

    // The music and the effects; the manager survives scene changes and a second copy removes itself.
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>();

    // The room and the table top a held card is dragged over.
    Box(scene, "Floor", Vector3(0.0f, -0.01f, 0.5f), Vector3(4.0f, 0.02f, 4.0f));
    SceneObject* tableTop = Box(scene, "TableTop", TABLE_TOP_CENTRE, TABLE_TOP_SIZE);
    auto* tableCollider = tableTop->AddComponent<engine::BoxCollider>();
    tableCollider->size = TABLE_TOP_SIZE;

    // The player's seat, the camera rig at its overview pose, and the play pose it swings to.
    SceneObject* seat = scene.CreateObject("PlayerSeat");
    seat->GetTransform().SetPosition(PLAYER_SEAT);
    SceneObject* rig = scene.CreateObject("CameraRig");
    rig->GetTransform().SetPosition(OVERVIEW_POSITION);
    rig->GetTransform().SetEulerAngles(OVERVIEW_EULER);
    SceneObject* cameraObject = scene.CreateObject("Main Camera", &rig->GetTransform());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->nearClipPlane = 0.01f;
    camera->fieldOfView = 60.0f;
    SceneObject* playPose = scene.CreateObject("PlayCameraPose");
    playPose->GetTransform().SetPosition(PLAY_POSITION);
    playPose->GetTransform().SetEulerAngles(PLAY_EULER);

    // The hand anchors (placed in front of the play pose by the opening) and the opponent's row.
    SceneObject* playerHand = scene.CreateObject("PlayerHand");
    playerHand->GetTransform().SetRotation(playPose->GetTransform().Rotation());
    SceneObject* playerHandInactive = scene.CreateObject("PlayerHandInactive");
    SceneObject* enemyHand = scene.CreateObject("EnemyHand");
    enemyHand->GetTransform().SetPosition(ENEMY_HAND_SPOT);

    // The deck spot (its volume on "Stopka" drops a dragged card back) and the beaten pile, stacked upward.
    SceneObject* deck = scene.CreateObject("Coloda");
    deck->GetTransform().SetPosition(DECK_SPOT);
    SceneObject* deckVolume = scene.CreateObject("DeckVolume", &deck->GetTransform());
    deckVolume->SetLayer(MatchLayers::Stopka());
    deckVolume->AddComponent<engine::BoxCollider>()->size = Vector3(CARD_WIDTH * 1.4f, 0.05f, CARD_HEIGHT * 1.4f);
    SceneObject* pile = scene.CreateObject("BeatenPile");
    pile->GetTransform().SetPosition(BEATEN_PILE_SPOT);
    pile->GetTransform().SetRotation(engine::LookRotation(
        engine::Axis::Up, engine::EulerToQuaternion(Vector3(0.0f, BEATEN_PILE_YAW, 0.0f)) * engine::Axis::Forward));

    // The knife: the player's button to end a turn.
    SceneObject* knife = Box(scene, "Knife", KNIFE_SPOT, KNIFE_SIZE);
    knife->SetLayer(MatchLayers::Knife());
    knife->AddComponent<engine::BoxCollider>()->size = KNIFE_SIZE;

    engine::Animator* soldier = BuildSoldier(scene);

    // The start cover, opaque until the opening fades it out.
    SceneObject* startCanvas = scene.CreateObject("StartCanvas");
    startCanvas->AddComponent<engine::ui::Canvas>()->sortOrder = 20;
    SceneObject* startCover = scene.CreateObject("StartScreen", &startCanvas->GetTransform());
    auto* startGroup = startCover->AddComponent<engine::ui::CanvasGroup>();
    startCover->AddComponent<engine::ui::Image>()->color = engine::Color::Black();

    WinManager* result = BuildResultScreen(scene);
    BuildTableHud(scene); // the gamepad actions and the cancel button the table input shows

    // The match controller and the table rules start together when the entry point activates them.
    SceneObject* match = scene.CreateObject("DurakManager");
    match->SetActive(false);
    SceneObject* tableRules = scene.CreateObject("GameTable", &match->GetTransform());
    tableRules->GetTransform().SetPosition(TABLE_RULES_SPOT);
    auto* gameTable = tableRules->AddComponent<GameTable>();
    gameTable->_playerObject = seat;

    auto* dealer = match->AddComponent<Vorlo::CardDealerManager>();
    gameTable->_dealer = dealer;
    dealer->_camera = camera;
    dealer->cameraPrediction = rig;
    dealer->playerTurnCameraPrediction = playPose;
    dealer->playerObject = playerHand;
    dealer->inactivePlayerObject = playerHandInactive;
    dealer->enemyObject = enemyHand;
    dealer->cardPrefab = CardTemplate();
    dealer->cardStorageShuffle = settings.deck ? settings.deck : DeckAsset();
    dealer->colodaPosition = &deck->GetTransform();
    dealer->cardLimitInHand = settings.cardLimitInHand;
    dealer->table = tableCollider;
    dealer->_gameTable = gameTable;
    dealer->droppedColoda = pile;
    dealer->StartScreen = startGroup;
    dealer->MaxCardsInColoda = settings.maxCardsInColoda;
    dealer->BackgroundSprites = {CardPicture("Cards/Back1"), CardPicture("Cards/Back2")};
    dealer->KnifeObject = knife;
    dealer->enemyAnimator = soldier;
    dealer->WinManagerHandler = result;

    SceneObject* entry = scene.CreateObject("GameplayEntryPoint");
    entry->AddComponent<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->durakManager = match;
}

} // namespace content
