#include "content/scenes/MatchRig.h"

#include "content/scenes/GameplayView.h"
#include "content/scenes/ResultScreen.h"
#include "content/scenes/TableHud.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/shared/MatchLayers.h"
#include "game/shell/GameplayEntryPoint.h"
#include "game/table/CardHandler.h"

namespace content {

namespace {

using namespace Vorlo::Root::Durak;
using engine::SceneObject;
using engine::Vector3;

const Vector3 PLAYER_SEAT{0.0f, 1.15f, 0.0f}; // metres, the dugout's frame (GameplayView.h has the view)

// The card template: the root (moved between deck, hands, table and pile) with its trigger volume, the
// visual holder as its first child, and the face and back images under it, both drawn with `material`. The
// root's rotation, a card lying flat on the table, is the template's own rotation: the deck's cards lie with
// their tops towards the player, so the trump card, pushed out along the top card's up axis, shows on the
// player's side of the deck and not behind it.
engine::Prefab CardTemplate(std::shared_ptr<engine::Material> material) {
    return [material = std::move(material)](engine::Scene& scene, engine::Transform* parent) {
        SceneObject* root = scene.CreateObject("Card", parent);
        root->GetTransform().SetLocalRotation(engine::EulerToQuaternion(Vector3(90.0f, 180.0f, 0.0f)));
        auto* volume = root->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->size = Vector3(CardSize::WIDTH, CardSize::HEIGHT, 0.002f);
        SceneObject* visual = scene.CreateObject("Visual", &root->GetTransform());
        SceneObject* face = scene.CreateObject("Face", &visual->GetTransform());
        SceneObject* back = scene.CreateObject("Back", &visual->GetTransform());
        auto* handler = root->AddComponent<CardHandler>();
        handler->cardSprite = face->AddComponent<engine::SpriteRenderer>();
        handler->backgroundSprite = back->AddComponent<engine::SpriteRenderer>();
        handler->greenColor = engine::Color(0.55f, 1.0f, 0.55f, 1.0f);
        handler->redColor = engine::Color(1.0f, 0.5f, 0.5f, 1.0f);
        if (material) {
            handler->cardSprite->material = material;
            handler->backgroundSprite->material = material;
        }
        return root;
    };
}

} // namespace

std::shared_ptr<CardStorage> MakeDeck(CardTypes lowest, CardFaces faces) {
    auto deck = std::make_shared<CardStorage>();
    for (MastTypes suit : {MastTypes::HEART, MastTypes::DIAMOND, MastTypes::CLUB, MastTypes::SPADE})
        for (int rank = int(lowest); rank <= int(CardTypes::ACE); ++rank) {
            const CardTypes r = CardTypes(rank);
            deck->Cards.push_back(std::make_shared<Card>(r, suit, faces(r, suit)));
        }
    return deck;
}

std::shared_ptr<engine::Sprite> MakeCardSprite(std::shared_ptr<engine::Texture> texture) {
    const float width = texture ? float(texture->Width()) : 1.0f;
    const engine::SpriteRect rect{0.0f, 0.0f, width, width * CardSize::HEIGHT / CardSize::WIDTH};
    return engine::Sprite::Create(std::move(texture), rect, {0.5f, 0.5f}, width / CardSize::WIDTH);
}

std::shared_ptr<const engine::Sprite> PlainCardFace(CardTypes, MastTypes) {
    static const std::shared_ptr<const engine::Sprite> plain = MakeCardSprite(nullptr);
    return plain;
}

void SetGameplayLens(engine::Camera& camera) {
    camera.fieldOfView = GameplayView::FIELD_OF_VIEW;
    camera.fitAspect = GameplayView::FIT_ASPECT;
    camera.nearClipPlane = GameplayView::NEAR_CLIP;
    camera.farClipPlane = GameplayView::FAR_CLIP;
}

void BuildMatchRig(engine::Scene& scene, const SampleSceneSettings& settings, const MatchStage& stage) {
    MatchLayers::Register();

    // The music and the effects; the manager survives scene changes and a second copy removes itself.
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>();

    // The player's seat, the camera rig at its overview pose, and the play pose it swings to.
    SceneObject* seat = scene.CreateObject("PlayerSeat");
    seat->GetTransform().SetPosition(PLAYER_SEAT);
    SceneObject* rig = scene.CreateObject("CameraRig");
    rig->GetTransform().SetPosition(GameplayView::OVERVIEW_POSITION);
    rig->GetTransform().SetEulerAngles(GameplayView::OVERVIEW_EULER);
    SceneObject* cameraObject = scene.CreateObject("Main Camera", &rig->GetTransform());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    SetGameplayLens(*camera);
    SceneObject* playPose = scene.CreateObject("PlayCameraPose");
    playPose->GetTransform().SetPosition(GameplayView::PLAY_POSITION);
    playPose->GetTransform().SetEulerAngles(GameplayView::PLAY_EULER);

    // The hand anchors (placed in front of the play pose by the opening); the opponent's row is the stage's.
    SceneObject* playerHand = scene.CreateObject("PlayerHand");
    playerHand->GetTransform().SetEulerAngles(GameplayView::HAND_EULER);
    SceneObject* playerHandInactive = scene.CreateObject("PlayerHandInactive");

    // The deck's volume on "Stopka" drops a dragged card back.
    SceneObject* deckVolume = scene.CreateObject("DeckVolume", stage.deckSpot);
    deckVolume->SetLayer(MatchLayers::Stopka());
    deckVolume->AddComponent<engine::BoxCollider>()->size =
        Vector3(CardSize::WIDTH * 1.4f, 0.05f, CardSize::HEIGHT * 1.4f);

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
    tableRules->GetTransform().SetPosition(GameplayView::TABLE_CARDS_SPOT);
    auto* gameTable = tableRules->AddComponent<GameTable>();
    gameTable->_playerObject = seat;

    auto* dealer = match->AddComponent<Vorlo::CardDealerManager>();
    gameTable->_dealer = dealer;
    dealer->_camera = camera;
    dealer->cameraPrediction = rig;
    dealer->playerTurnCameraPrediction = playPose;
    dealer->playerObject = playerHand;
    dealer->inactivePlayerObject = playerHandInactive;
    dealer->enemyObject = stage.enemyCardRow ? &stage.enemyCardRow->Object() : nullptr;
    dealer->cardPrefab = CardTemplate(stage.cardMaterial);
    dealer->cardStorageShuffle = settings.deck;
    dealer->colodaPosition = stage.deckSpot;
    dealer->cardLimitInHand = settings.cardLimitInHand;
    dealer->table = stage.tableTop;
    dealer->_gameTable = gameTable;
    dealer->droppedColoda = stage.beatenPileSpot ? &stage.beatenPileSpot->Object() : nullptr;
    dealer->StartScreen = startGroup;
    dealer->MaxCardsInColoda = settings.maxCardsInColoda;
    dealer->BackgroundSprites = stage.cardBacks;
    dealer->KnifeObject = stage.knife;
    dealer->_knifeLight = stage.knifeLight;
    dealer->enemyAnimator = stage.enemyAnimator;
    dealer->WinManagerHandler = result;

    SceneObject* entry = scene.CreateObject("GameplayEntryPoint");
    entry->AddComponent<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->durakManager = match;
}

} // namespace content
