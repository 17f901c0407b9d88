#include "content/scenes/SampleSceneArt.h"

#include "content/AssetCatalog.h"
#include "content/scenes/GameplayView.h"
#include "content/textures/CardArt.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/ImagePrefetch.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureArray.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Resources.h"
#include "game/audio/AudioManager.h"
#include "game/render/PixelizeEffect.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MatchLayers.h"
#include "game/soldier/SoldierPoseDriver.h"
#include "game/table/KnifeLight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace content {

namespace {

using engine::Color;
using engine::Vector3;
using Vorlo::Root::Durak::MatchLayers;

// The light that keeps the player's hand readable. The lamp hangs beyond the hand, so the faces turned to
// the player would get nothing but the dim room air; in a real dugout the lit table top throws some of the
// lamp back onto them. This light stands for that glow: below the hand and a little nearer the eye, in the
// play pose's frame, so that it meets the faces nearly square on, and short enough that it adds little to
// the table beyond.
constexpr Vector3 HAND_LIGHT_FROM_EYE{0.0f, -0.35f, 0.25f}; // (right, up, forward) of the play pose
const Color HAND_LIGHT{3.4f, 2.6f, 1.7f};
constexpr float HAND_LIGHT_RANGE = 1.1f;
const Color CARD_PAPER{0.82f, 0.82f, 0.82f}; // what the card pictures are multiplied by before the light

// The card pictures are loaded once per data directory and then kept for the run: every match (and every
// deck a test makes) shares them, as the game's deck asset shares its records.
std::shared_ptr<const engine::Sprite> CardPicture(const std::string& resource) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) {
        auto plain = MakeCardSprite(nullptr);
        plain->name = resource;
        return plain;
    }
    static std::map<std::string, std::shared_ptr<const engine::Sprite>> loaded;
    const std::string key = engine->GetResources().Root().string() + '\n' + resource;
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    std::shared_ptr<engine::Texture> texture = engine::Texture::Load(engine->GetResources(), resource);
    // Only sprites draw them, mostly far smaller than the picture: the driver need not hold the finer
    // levels until a card comes close enough to sample them.
    texture->SetLevelsOnDemand(true);
    // All the pictures are one size: as the layers of one array the renderer draws a table of cards in a
    // draw or two instead of one per picture. One of another size draws by itself.
    static std::map<std::string, std::shared_ptr<engine::TextureArray>> arrays;
    if (!texture->IsFallback()) {
        auto& array = arrays[engine->GetResources().Root().string()];
        if (!array) array = engine::TextureArray::Create(texture->Width(), texture->Height());
        (void)array->Add(texture);
    }
    auto sprite = MakeCardSprite(texture);
    if (!texture->IsFallback()) loaded.emplace(key, sprite); // a missing picture is looked for again
    return sprite;
}

// Starts decoding the pictures of the deck in the player's card style, the backs and the room's on worker
// threads, once per data directory: the scene's build then takes them decoded instead of reading each in
// turn.
void PrefetchPictures() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || !engine->HasGraphics()) return; // a run that draws nothing decodes no picture
    static std::set<std::filesystem::path> done;
    const engine::Resources& resources = engine->GetResources();
    if (!done.insert(resources.Root()).second) return;
    PrefetchLibraryImages(resources, DUGOUT_PICTURES);
    const auto& options = Vorlo::Assets::Game::Scripts::Localization::UserSettings::Current().Options();
    const CardFaceStyle style{options.fourColourDeck, options.highContrastCards};
    // The backs before the faces: the deck shows from the first frame, the faces once it is dealt. Only
    // their coarse levels are kept (see CardPicture): the block grid draws nothing finer, and the whole
    // deck's so is smaller than two whole pictures.
    std::vector<std::string> names;
    for (int i = 0; i < CARD_BACK_COUNT; ++i)
        names.push_back(CardBackResource(i));
    for (int rank = int(SampleSceneSettings::LOWEST_RANK); rank <= int(Vorlo::Root::Durak::CardTypes::ACE); ++rank)
        for (int suit = 0; suit < 4; ++suit)
            names.push_back(
                CardFaceResource(Vorlo::Root::Durak::CardTypes(rank), Vorlo::Root::Durak::MastTypes(suit), style));
    static constexpr std::array<std::string_view, 1> PNG = {".png"};
    std::vector<std::filesystem::path> files;
    for (const std::string& name : names)
        if (const engine::ResourceLocation where = resources.Locate(name, PNG);
            where.status == engine::ResourceStatus::Found)
            files.push_back(where.file);
    engine::ImagePrefetch::Start(files, engine::ImagePrefetch::Keep::CoarseLevels);
}

// Moves the knife, and the soft shadow the dugout laid under it, so that the middle of its box lies at
// `centre`, turned by `yaw` about the vertical.
void MoveKnife(const DugoutObjects& room, const Vector3& centre, float yaw) {
    engine::Transform& knife = room.knife->GetTransform();
    const Vector3 was = knife.Position();
    engine::Transform* shadow = nullptr;
    for (engine::Transform* child : room.root->GetTransform().Children()) {
        const Vector3 at = child->Position();
        if (child->Object().Name() == "Shadow" && std::abs(at.x - was.x) < 1e-3f && std::abs(at.z - was.z) < 1e-3f)
            shadow = child;
    }
    knife.SetRotation(engine::EulerToQuaternion({0.0f, yaw, 0.0f}));
    const Vector3 offset = knife.TransformPoint(room.knifeCollider->center) - knife.Position();
    knife.SetPosition(Vector3(centre.x - offset.x, was.y, centre.z - offset.z));
    if (!shadow) return;
    shadow->SetPosition(Vector3(knife.Position().x, shadow->Position().y, knife.Position().z));
    shadow->SetRotation(engine::EulerToQuaternion({90.0f, yaw, 0.0f}));
}

// What stands on the table as an upright cylinder in the soldier's space, for his arms to go round.
Vorlo::SoldierPoseDriver::KeepClear StandingIn(const engine::Transform& soldier, const engine::SceneObject& prop) {
    Vorlo::SoldierPoseDriver::KeepClear clear;
    const auto* renderer = prop.GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->mesh) return clear;
    const Vector3 lo = renderer->mesh->BoundsMin(), hi = renderer->mesh->BoundsMax();
    const engine::Transform& t = prop.GetTransform();
    clear.base =
        soldier.InverseTransformPoint(t.TransformPoint(Vector3((lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f)));
    clear.radius = 0.5f * std::max(hi.x - lo.x, hi.z - lo.z);
    clear.height = hi.y - lo.y;
    return clear;
}

// The knife as it shows that a click on it would end the turn: a warm glow and a pale rim about one block of
// the pixelated view wide, so that it reads at 144 rows against the dark table.
Vorlo::Root::Durak::KnifeLight* AddKnifeLight(const DugoutObjects& room) {
    auto* light = room.knife->AddComponent<Vorlo::Root::Durak::KnifeLight>();
    light->knifeRenderer = room.knifeRenderer;
    light->glow = engine::Color(0.55f, 0.42f, 0.22f);
    light->rimColor = engine::Color(1.0f, 0.86f, 0.52f);
    light->rimWidth = 0.004f; // metres
    return light;
}

// The knife's sound, on its own object so that the soldier's animation event can reach it by handle.
engine::Handle<Vorlo::SoundEvent::KnifeSound> AddKnifeSound(engine::Scene& scene, engine::Transform* parent) {
    return scene.CreateObject("KnifeSound", parent)->AddComponent<Vorlo::SoundEvent::KnifeSound>();
}

} // namespace

SampleSceneArt BuildSampleSceneArt(engine::Scene& scene) {
    PrefetchPictures();
    MatchLayers::Register();
    SampleSceneArt art;
    art.room = BuildDugout(scene, nullptr, {MatchLayers::Knife(), MatchLayers::Lamp(), MatchLayers::Medicaments()});
    MoveKnife(art.room, GameplayView::KNIFE_CENTRE, GameplayView::KNIFE_YAW);
    art.knifeLight = AddKnifeLight(art.room);

    // The soldier on his crate across the table. His hands go where the match puts his cards: the attack
    // row, the beaten pile; his knock lands on the table before him on the knife's side.
    const engine::Handle<Vorlo::SoundEvent::KnifeSound> knifeSound = AddKnifeSound(scene, art.room.soldierSpot);
    Vorlo::SoldierAnimatorEvents events;
    events.knifeSound = [knifeSound] {
        if (knifeSound) knifeSound->PlayKnifeSound();
    };
    art.soldier = BuildAnimatedSoldier(scene, art.room.soldierSpot, std::move(events));
    const engine::Transform& root = art.soldier.root->GetTransform();
    art.soldier.pose->laySpot = root.InverseTransformPoint(GameplayView::TABLE_CARDS_SPOT);
    art.soldier.pose->pileSpot = root.InverseTransformPoint(art.room.beatenPileSpot->Position());
    art.soldier.pose->keepClear.push_back(StandingIn(root, *art.room.oilLamp)); // the lantern at his right

    const engine::Quaternion play = engine::EulerToQuaternion(GameplayView::PLAY_EULER);
    engine::SceneObject* glow =
        scene.CreateObject("HandLight", art.room.root ? &art.room.root->GetTransform() : nullptr);
    glow->GetTransform().SetPosition(GameplayView::PLAY_POSITION + play * HAND_LIGHT_FROM_EYE);
    art.handLight = glow->AddComponent<engine::Light>();
    art.handLight->color = HAND_LIGHT;
    art.handLight->range = HAND_LIGHT_RANGE;

    art.pixelize = PixelizeEffect::AddTo(scene);

    // A little below white: the paper right under the lamp stays short of burning out.
    art.cardMaterial = engine::Material::Create(engine::ShaderNames::SPRITE_LIT, CARD_PAPER);
    art.cardMaterial->name = "CardLit";
    return art;
}

std::shared_ptr<const engine::Sprite> CardFaceSprite(Vorlo::Root::Durak::CardTypes rank,
                                                     Vorlo::Root::Durak::MastTypes suit) {
    // The player's card style; CardFaceRestyle swaps the pictures when it changes.
    const auto& options = Vorlo::Assets::Game::Scripts::Localization::UserSettings::Current().Options();
    return CardPicture(CardFaceResource(rank, suit, {options.fourColourDeck, options.highContrastCards}));
}

std::vector<std::shared_ptr<const engine::Sprite>> CardBackSprites() {
    std::vector<std::shared_ptr<const engine::Sprite>> backs;
    for (int i = 0; i < CARD_BACK_COUNT; ++i)
        backs.push_back(CardPicture(CardBackResource(i)));
    return backs;
}

MatchStage SampleSceneArt::Stage() const {
    MatchStage stage;
    stage.tableTop = room.tableTopCollider;
    stage.deckSpot = room.deckSpot;
    stage.beatenPileSpot = room.beatenPileSpot;
    stage.cardFaces = CardFaceSprite;
    stage.knife = room.knife;
    stage.knifeRenderer = room.knifeRenderer;
    stage.knifeLight = knifeLight;
    stage.lamp = room.lamp;
    stage.lampRenderer = room.lampRenderer;
    stage.lampBody = room.lampBody;
    stage.lampLight = room.lampLight;
    stage.lampGlow = room.lampGlow;
    stage.lanternFlame = room.oilLampFlame;
    stage.lanternLight = room.oilLampLightObject;
    stage.medicaments = room.medicaments;
    stage.medicamentsRenderer = room.medicamentsRenderer;
    stage.ceilingDust = room.ceilingDust;
    stage.enemyCardRow = soldier.joints.cardRow; // in his hands
    stage.enemyAnimator = soldier.animator;
    stage.cardMaterial = cardMaterial;
    stage.cardBacks = CardBackSprites();
    return stage;
}

} // namespace content
