#include "content/scenes/MatchRig.h"

#include "content/scenes/GameplayView.h"
#include "content/scenes/HintPanel.h"
#include "content/scenes/LocalisedText.h"
#include "content/scenes/PauseMenu.h"
#include "content/scenes/ResultScreen.h"
#include "content/scenes/ShellUi.h"
#include "content/scenes/TableAids.h"
#include "content/scenes/TableHud.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/camera/CameraController.h"
#include "game/camera/MoveParentCamera.h"
#include "game/events/EventManager.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/props/Knife.h"
#include "game/props/Lamp.h"
#include "game/props/LightSwitcher.h"
#include "game/props/MedicamentsBuff.h"
#include "game/props/Meds.h"
#include "game/shared/MatchLayers.h"
#include "game/shell/EntryPoints.h"
#include "game/shell/GameplayEntryPoint.h"
#include "game/table/CardHandler.h"
#include "game/tutorial/HintManager.h"

namespace content {

namespace {

using namespace Vorlo::Root::Durak;
using engine::SceneObject;
using engine::Vector3;

const Vector3 PLAYER_SEAT{0.0f, 1.15f, 0.0f}; // metres, the dugout's frame (GameplayView.h has the view)

// A prop pressed under the pointer stands out in a pale warm rim, a block or more wide at 144 rows where it
// lies from the player's seat (a block is about 4.5 mm at the knife and the pot, 7 mm at the lamp).
const engine::Color PRESSED_RIM{1.0f, 0.93f, 0.74f};
constexpr float KNIFE_RIM = 0.006f; // metres the rim stands out from the prop
constexpr float POT_RIM = 0.006f;
constexpr float LAMP_RIM = 0.009f;

// The idle sway of the view, in metres: a slow drift of about 3 mm up and 1 mm down (the vertical sway
// goes with the square of its amplitude) and up to SWAY_ACROSS to either side. The hand hangs 0.47 m from the
// eye, the pot and the knife at the view's edges: more drift would carry them off a 16:9 screen.
constexpr float SWAY_UP = 0.05f;
constexpr float SWAY_ACROSS = 0.01f;

// The direct hit's black-out: the dark of earth, not of a switched-off screen.
const engine::Color BLACKOUT{0.028f, 0.021f, 0.015f};
constexpr int BLACKOUT_CANVAS_ORDER = 15; // over the table and its HUD, under the opening's cover

std::shared_ptr<engine::Material> RimMaterial(float width) {
    auto rim = engine::Material::Create(engine::ShaderNames::OUTLINE);
    rim->name = "PressedRim";
    rim->SetColor(engine::MaterialProperties::OUTLINE_COLOR, PRESSED_RIM);
    rim->SetFloat(engine::MaterialProperties::OUTLINE_WIDTH, width);
    return rim;
}

// The outline of a prop while pressed; the pointer ray looks for the props alone, so that a card in front
// of one takes nothing from it.
template <class Prop> Prop* Outline(engine::SceneObject* prop, engine::MeshRenderer* renderer, float rim) {
    if (!prop) return nullptr;
    auto* outline = prop->AddComponent<Prop>();
    outline->meshRenderer = renderer;
    outline->outlineMaterial = RimMaterial(rim);
    outline->targetLayers = engine::Layers::MaskOf(MatchLayers::Knife()) | engine::Layers::MaskOf(MatchLayers::Lamp()) |
                            engine::Layers::MaskOf(MatchLayers::Medicaments());
    return outline;
}

// The black-out a direct hit fades in over the screen, hidden until then.
SceneObject* BuildBlackout(engine::Scene& scene) {
    SceneObject* canvas = scene.CreateObject("DirectHitCanvas");
    auto* blackoutCanvas = canvas->AddComponent<engine::ui::Canvas>();
    blackoutCanvas->sortOrder = BLACKOUT_CANVAS_ORDER;
    content::shell::FollowUiScale(*blackoutCanvas); // it covers the screen at any size
    auto* group = canvas->AddComponent<engine::ui::CanvasGroup>();
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
    scene.CreateObject("Blackout", &canvas->GetTransform())->AddComponent<engine::ui::Image>()->color = BLACKOUT;
    canvas->SetActive(false); // shown by a direct hit
    return canvas;
}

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

    // The music and the effects, and the texts' language; both managers survive scene changes and a second
    // copy removes itself. The localisation comes before every text of the rig.
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>();
    AddLocalizationManager(scene);

    // The player's seat; the camera's pose at the overview, which the opening moves to the play pose; the rig
    // that follows the pose; below it the view that sways, zooms and looks around, and below that the camera
    // itself, which the shelling shakes about its rest.
    SceneObject* seat = scene.CreateObject("PlayerSeat");
    seat->GetTransform().SetPosition(PLAYER_SEAT);
    SceneObject* pose = scene.CreateObject("CameraPrediction");
    pose->GetTransform().SetPosition(GameplayView::OVERVIEW_POSITION);
    pose->GetTransform().SetEulerAngles(GameplayView::OVERVIEW_EULER);
    SceneObject* rig = scene.CreateObject("CameraRig");
    rig->GetTransform().SetPositionAndRotation(pose->GetTransform().Position(), pose->GetTransform().Rotation());
    rig->AddComponent<MoveParentCamera>()->_cameraPrediction = pose;
    SceneObject* view = scene.CreateObject("CameraView", &rig->GetTransform());
    auto* controller = view->AddComponent<CameraController>();
    controller->parent = rig;
    controller->yAmplitude = SWAY_UP;
    controller->xAmplitude = SWAY_ACROSS;
    controller->fieldOfViewAtRest = GameplayView::FIELD_OF_VIEW;
    controller->fieldOfViewZoomed = GameplayView::ZOOMED_FIELD_OF_VIEW;
    SceneObject* cameraObject = scene.CreateObject("Main Camera", &view->GetTransform());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    SetGameplayLens(*camera);
    controller->_camera = camera;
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
    auto* startCanvasUi = startCanvas->AddComponent<engine::ui::Canvas>();
    startCanvasUi->sortOrder = 20;
    content::shell::FollowUiScale(*startCanvasUi); // it covers the screen at any size
    SceneObject* startCover = scene.CreateObject("StartScreen", &startCanvas->GetTransform());
    auto* startGroup = startCover->AddComponent<engine::ui::CanvasGroup>();
    startCover->AddComponent<engine::ui::Image>()->color = engine::Color::Black();

    SceneObject* blackout = BuildBlackout(scene);
    WinManager* result = BuildResultScreen(scene);
    BuildTableHud(scene); // the gamepad actions and the cancel button the table input shows
    // The tutorial hints, heard from the match through MainEventBus::AddHint.
    Vorlo::HintManager* hints = BuildHintPanel(scene);
    BuildPauseMenu(scene, *hints); // Escape or the pad's Start: freezes the match, the hints and the props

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
    dealer->cameraPrediction = pose;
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
    BuildMatchIndicator(scene, *dealer);   // the trump, the deck and the turn, read from the match
    BuildTableCardTags(scene, *dealer);    // the rank and suit of every card in play, over its index
    BuildTableAids(scene, *dealer, stage); // the player's options at the table

    // The shelling, from the start of the match to its end.
    using Vorlo::Root::Durak::DurakEvents::EventManager;
    SceneObject* shelling = scene.CreateObject("Shelling", &match->GetTransform());
    shelling->SetActive(settings.shelling);
    auto* events = shelling->AddComponent<EventManager>();
    events->sourceCamera = camera;
    events->minTimeBetweenEventsRef = settings.minTimeBetweenEvents;
    events->maxTimeBetweenEventsRef = settings.maxTimeBetweenEvents;
    events->ropeRigidbody = stage.lampBody;
    events->directArtilleryCanvas = blackout;
    events->BlinkingLight = stage.lampLight;
    events->_lightEmission = stage.lampGlow;
    events->cardDealer = dealer;
    events->ceilingDust = stage.ceilingDust;
    events->_hintManager = [hints] { hints->HideAll(); }; // a direct hit fades the hint out; its end brings it back

    // The props: each outlined while pressed; the lamp swaps the electric light for the lantern's, the pot
    // calms the hands. The switch starts with the match, so that its "点灯" opens the match.
    Outline<Knife>(stage.knife, stage.knifeRenderer, KNIFE_RIM);
    Outline<Lamp>(stage.lamp, stage.lampRenderer, LAMP_RIM);
    Meds* pot = Outline<Meds>(stage.medicaments, stage.medicamentsRenderer, POT_RIM);
    auto* lampSwitch = scene.CreateObject("LampSwitch", &match->GetTransform())
                           ->AddComponent<Vorlo::Assets::Game::Scripts::Durak::LightSwitcher>();
    lampSwitch->_artilleryEventManager = events;
    lampSwitch->_constantLampLight = stage.lanternFlame;
    lampSwitch->_constantLampCardsLight = stage.lanternLight;
    dealer->_lightSwitcherManager = lampSwitch;
    auto* medicaments =
        scene.CreateObject("MedicamentsBuff", &match->GetTransform())->AddComponent<Vorlo::MedicamentsBuff>();
    medicaments->mainCamera = camera;
    medicaments->_outlineGobj = pot;

    SceneObject* entry = scene.CreateObject("GameplayEntryPoint");
    entry->AddComponent<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->durakManager = match;
    entry->AddComponent<GameScene>(); // the publisher's loading panel goes on the match's first frame
}

} // namespace content
