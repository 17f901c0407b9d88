#include "content/scenes/SampleScene.h"

#include "content/scenes/ResultScreen.h"
#include "content/scenes/SampleSceneArt.h"
#include "content/scenes/TableHud.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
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
#include "game/shared/MatchLayers.h"
#include "game/screens/MenuButton.h"
#include "game/screens/RestartButton.h"
#include "game/screens/WinManager.h"
#include "game/shell/AnimationEntity.h"
#include "game/shell/GameplayEntryPoint.h"
#include "game/table/CardHandler.h"
#include "game/table/KnifeLight.h"

namespace content {

namespace {

using namespace Vorlo::Root::Durak;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

constexpr float CARD_WIDTH = 0.063f; // metres, as a real card
constexpr float CARD_HEIGHT = 0.088f;

// The knife while a click on it would end the turn: a warm glow and a pale rim about one block of the
// pixelated view wide, so that it reads at 144 rows against the dark table.
const engine::Color KNIFE_GLOW{0.55f, 0.42f, 0.22f};
const engine::Color KNIFE_RIM{1.0f, 0.86f, 0.52f};
constexpr float KNIFE_RIM_WIDTH = 0.004f; // metres

// ---- poses at the table, in metres (the dugout's frame; the art sets the view) ----
const Vector3 PLAYER_SEAT{0.0f, 1.15f, 0.0f};
const Vector3 OVERVIEW_POSITION = GameplayView::OVERVIEW_POSITION;
const Vector3 OVERVIEW_EULER = GameplayView::OVERVIEW_EULER;
const Vector3 PLAY_POSITION = GameplayView::PLAY_POSITION;
const Vector3 PLAY_EULER = GameplayView::PLAY_EULER;
const Vector3 TABLE_RULES_SPOT = GameplayView::TABLE_CARDS_SPOT;

// The card template: the root (moved between deck, hands, table and pile) with its trigger volume, the
// visual holder as its first child, and the face and back images under it. The root's rotation, a card
// lying flat on the table, is the template's own rotation: the deck's cards lie with their tops towards
// the player, so the trump card, pushed out along the top card's up axis, shows on the player's side of
// the deck and not behind it.
engine::Prefab CardTemplate() {
    return [](engine::Scene& scene, engine::Transform* parent) {
        SceneObject* root = scene.CreateObject("Card", parent);
        root->GetTransform().SetLocalRotation(engine::EulerToQuaternion(Vector3(90.0f, 180.0f, 0.0f)));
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

} // namespace

std::shared_ptr<CardStorage> MakeDeck(CardTypes lowest) {
    auto deck = std::make_shared<CardStorage>();
    for (MastTypes suit : {MastTypes::HEART, MastTypes::DIAMOND, MastTypes::CLUB, MastTypes::SPADE})
        for (int rank = int(lowest); rank <= int(CardTypes::ACE); ++rank) {
            const CardTypes r = CardTypes(rank);
            deck->Cards.push_back(std::make_shared<Card>(r, suit, CardFaceSprite(r, suit)));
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

    // The dugout with the table top a held card is dragged over, the soldier across it, the pixelated screen.
    const SampleSceneArt art = BuildSampleSceneArt(scene);
    engine::BoxCollider* tableCollider = art.room.tableTopCollider;

    // The player's seat, the camera rig at its overview pose, and the play pose it swings to.
    SceneObject* seat = scene.CreateObject("PlayerSeat");
    seat->GetTransform().SetPosition(PLAYER_SEAT);
    SceneObject* rig = scene.CreateObject("CameraRig");
    rig->GetTransform().SetPosition(OVERVIEW_POSITION);
    rig->GetTransform().SetEulerAngles(OVERVIEW_EULER);
    SceneObject* cameraObject = scene.CreateObject("Main Camera", &rig->GetTransform());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    SetGameplayLens(*camera);
    SceneObject* playPose = scene.CreateObject("PlayCameraPose");
    playPose->GetTransform().SetPosition(PLAY_POSITION);
    playPose->GetTransform().SetEulerAngles(PLAY_EULER);

    // The hand anchors (placed in front of the play pose by the opening) and the opponent's row.
    SceneObject* playerHand = scene.CreateObject("PlayerHand");
    playerHand->GetTransform().SetEulerAngles(GameplayView::HAND_EULER);
    SceneObject* playerHandInactive = scene.CreateObject("PlayerHandInactive");
    SceneObject* enemyHand = &art.soldier.joints.cardRow->Object(); // in the soldier's hands

    // The deck spot (its volume on "Stopka" drops a dragged card back) and the beaten pile, stacked upward.
    SceneObject* deck = &art.room.deckSpot->Object();
    SceneObject* deckVolume = scene.CreateObject("DeckVolume", &deck->GetTransform());
    deckVolume->SetLayer(MatchLayers::Stopka());
    deckVolume->AddComponent<engine::BoxCollider>()->size = Vector3(CARD_WIDTH * 1.4f, 0.05f, CARD_HEIGHT * 1.4f);
    SceneObject* pile = &art.room.beatenPileSpot->Object();

    // The knife (on the layer "Knife"): the player's button to end a turn.
    SceneObject* knife = art.room.knife;
    auto* knifeLight = knife->AddComponent<KnifeLight>();
    knifeLight->knifeRenderer = art.room.knifeRenderer;
    knifeLight->glow = KNIFE_GLOW;
    knifeLight->rimColor = KNIFE_RIM;
    knifeLight->rimWidth = KNIFE_RIM_WIDTH;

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
    dealer->cardPrefab = LitCards(CardTemplate());
    dealer->cardStorageShuffle = settings.deck ? settings.deck : DeckAsset();
    dealer->colodaPosition = &deck->GetTransform();
    dealer->cardLimitInHand = settings.cardLimitInHand;
    dealer->table = tableCollider;
    dealer->_gameTable = gameTable;
    dealer->droppedColoda = pile;
    dealer->StartScreen = startGroup;
    dealer->MaxCardsInColoda = settings.maxCardsInColoda;
    dealer->BackgroundSprites = CardBackSprites();
    dealer->KnifeObject = knife;
    dealer->_knifeLight = knifeLight;
    dealer->enemyAnimator = art.soldier.animator;
    dealer->WinManagerHandler = result;

    SceneObject* entry = scene.CreateObject("GameplayEntryPoint");
    entry->AddComponent<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->durakManager = match;
}

} // namespace content
