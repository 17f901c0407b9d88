/*
 * Builds a small showcase scene in code and leaves it running with nothing to play. BuildDemoScene
 * sets ambient light and fog, places the camera, then calls the room, card and panel builders in
 * turn and adds the pixelizing effect. World positions take the table top as y = 0, with the
 * viewer on the negative z side, so heights of things on the table are measured from zero. Card
 * pictures come from the resources when they are found and are otherwise drawn pixel by pixel.
 * After building, the DemoFlicker components keep rewriting the intensity of the two lights every
 * frame.
 */
#include "content/scenes/DemoScene.h"

#include "content/meshes/MeshLibrary.h"
#include "content/textures/TextureLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/RenderSettings.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/render/PixelizeEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Varies a light's intensity around its base value, as a weak electric lamp or a candle does: a slow
// wander plus a quick random flutter, now and then a short dip.
class DemoFlicker final : public engine::Component {
public:
    // Must be set before the first update, since OnUpdate writes through it without a check; glow
    // may stay null.
    engine::Light* light{nullptr};
    // Borrowed, not owned: the material has to be kept alive by someone else, here the bulb's own
    // mesh renderer.
    engine::Material* glow{nullptr}; // its emission follows the light, when set
    // The centre the flicker works around. OnUpdate overwrites the light's own intensity each
    // frame, so a lasting change of brightness has to be made here.
    float baseIntensity{1.0f};
    float flutter{0.15f}; // share of random variation frame to frame
    Color glowColor{Color::White()};

protected:
    // Builds one factor k and applies it to both light and glow, so the bulb dims together with
    // its light. With the default flutter of 0.15, k stays within 1 ± 0.23, that is 0.77 to 1.23,
    // and a dip brings that down to about 0.42 to 0.68.
    void OnUpdate() override {
        const float t = float(GetEngine().GetTime().ScaledTime());
        float k = 1.0f + 0.08f * std::sin(t * 2.3f) + flutter * (float(_rng.NextDouble()) * 2.0f - 1.0f);
        // On average one frame in 200 starts a dip of 0.12 seconds. A hit during a dip sets the
        // time back to 0.12 rather than adding to it, so dips never pile up.
        if (_rng.Next(200) == 0) _dip = 0.12f;
        if (_dip > 0) {
            _dip -= GetEngine().GetTime().DeltaTime();
            k *= 0.55f;
        }
        // The clamp keeps the light from going negative if flutter is set so high that k can fall
        // below zero.
        light->intensity = baseIntensity * std::max(0.0f, k);
        if (glow) glow->SetColor("_EmissionColor", Color(glowColor.r * k, glowColor.g * k, glowColor.b * k, 1.0f));
    }

private:
    engine::Rng _rng;
    float _dip{0};
};

// Creates an object at the top level of the scene. The mesh is moved into a new engine mesh for
// this object alone, while the material is shared: the lamp's shade and cord use the same one, so
// changing it through either changes both.
engine::SceneObject* MeshObject(engine::Scene& scene, const char* name, engine::MeshData mesh,
                                std::shared_ptr<engine::Material> material, const Vector3& position) {
    engine::SceneObject* o = scene.CreateObject(name);
    o->GetTransform().SetPosition(position);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Create(std::move(mesh), name);
    r->SetMaterial(std::move(material));
    return o;
}

// A plain card picture for builds without the generated card art: cream paper with a border and a suit
// mark for a face, a dark red lattice for the back (index BACK).
constexpr int BACK = -1;
// Even indices get a red mark and odd ones a black mark, which fits the order of FACES in
// BuildCards: heart, spade, diamond, club, heart. Reordering that list without keeping the
// alternation would give the drawn cards the wrong colour.
engine::Image QuickCardPicture(int index) {
    constexpr int W = 126, H = 176;
    engine::Image image(W, H);
    const bool red = index % 2 == 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Pixel centres mapped to -1..1 across the card. The half pixel keeps it symmetric:
            // for x = 0 and x = 125, cx is -0.992 and +0.992.
            const float cx = (x + 0.5f - W / 2.0f) / (W / 2.0f), cy = (y + 0.5f - H / 2.0f) / (H / 2.0f);
            const bool border = x < 6 || y < 6 || x >= W - 6 || y >= H - 6;
            std::uint8_t r = 236, g = 228, b = 205;
            if (index == BACK) {
                // Two sets of diagonal stripes, 3 pixels wide and repeating every 14. x - y goes
                // down to -175, and % keeps the sign in C++, so 280 is added to keep the remainder
                // positive; being 20 times 14, it does not shift the pattern.
                const bool lattice = !border && ((x + y) % 14 < 3 || (x - y + 280) % 14 < 3);
                if (!border) r = 110, g = 18, b = 22;
                if (lattice) r = 170, g = 60, b = 50;
            } else {
                // Reaches 0.35 of the half width sideways, about 22 pixels, and 0.35 / 0.75 = 0.47
                // of the half height upwards, about 41 pixels, so it is taller than wide and stays
                // clear of the border.
                const bool mark = std::abs(cx) + std::abs(cy) * 0.75f < 0.35f; // a diamond in the middle
                if (border) r = 120, g = 30, b = 30;
                if (mark) red ? (r = 200, g = 20, b = 30) : (r = 20, g = 20, b = 24);
            }
            image.Set(x, y, r, g, b, 255);
        }
    return image;
}

// Looks the name up before loading, so that an absent picture leads to the drawn one instead of a
// failed load. The index matters only for that drawn picture.
std::shared_ptr<engine::Texture> CardTexture(const engine::Resources& resources, const std::string& name, int index) {
    static constexpr std::array<std::string_view, 1> PNG = {".png"};
    if (resources.Locate(name, PNG).status == engine::ResourceStatus::Found)
        return engine::Texture::Load(resources, name);
    return engine::Texture::FromImage(QuickCardPicture(index), engine::FilterMode::Linear, name);
}

void BuildCards(engine::Scene& scene) {
    const engine::Resources& resources = scene.GetEngine().GetResources();
    static constexpr std::array<const char*, DemoLayout::CARD_COUNT> FACES = {
        "Cards/HEART_SIX", "Cards/SPADE_QUEEN", "Cards/DIAMOND_ACE", "Cards/CLUB_TEN", "Cards/HEART_KING"};
    auto back = CardTexture(resources, "Cards/Back1", BACK);
    // Cards take the lamp's light like the table they lie on (one material for all of them).
    auto lit = engine::Material::Create(engine::ShaderNames::SPRITE_LIT);
    engine::SceneObject* fan = scene.CreateObject("CardFan");
    // Half a millimetre above the table top, so that the cards do not share its depth.
    fan->GetTransform().SetPosition({0.0f, 0.0005f, -0.02f});
    for (int i = 0; i < DemoLayout::CARD_COUNT; ++i) {
        // Fanned about a point below the cards, each card lying flat on the table (its picture's top away
        // from the player).
        const float yaw = (float(i) - 2.0f) * 12.0f;
        engine::SceneObject* card = scene.CreateObject("Card" + std::to_string(i), &fan->GetTransform());
        const float a = glm::radians(yaw);
        // Points on a circle of radius 0.16 whose centre lies 0.16 behind the fan's origin,
        // towards the viewer. The middle card has yaw 0 and sits on the origin; the last has yaw
        // 24 and lands at x = 0.065, z = -0.014.
        card->GetTransform().SetLocalPosition({0.16f * std::sin(a), 0.0f, 0.16f * std::cos(a) - 0.16f});
        card->GetTransform().SetLocalEulerAngles({90.0f, yaw, 0.0f});
        auto* face = scene.CreateObject("Face", &card->GetTransform())->AddComponent<engine::SpriteRenderer>();
        face->sprite = engine::Sprite::CreateWithWidth(CardTexture(resources, FACES[std::size_t(i)], i), 0.063f);
        // The cards all lie at one height, so depth cannot say which is on top. The orders do:
        // faces take 50 to 54 from left to right, and every back stays below them at 39.
        face->sortingOrder = DemoLayout::FACE_ORDER + i;
        face->material = lit;
        auto* backSprite = scene.CreateObject("Back", &card->GetTransform())->AddComponent<engine::SpriteRenderer>();
        backSprite->sprite = engine::Sprite::CreateWithWidth(back, 0.063f);
        backSprite->sortingOrder = DemoLayout::BACK_ORDER;
        backSprite->material = lit;
    }
    // The deck, face down, to the left.
    engine::SceneObject* deck = scene.CreateObject("Deck");
    deck->GetTransform().SetPosition({-0.22f, 0.0005f, 0.16f});
    deck->GetTransform().SetEulerAngles({90.0f, -8.0f, 0.0f});
    auto* deckBack = deck->AddComponent<engine::SpriteRenderer>();
    deckBack->sprite = engine::Sprite::CreateWithWidth(back, 0.063f);
    // Between the card backs at 39 and the first face at 50.
    deckBack->sortingOrder = 45;
    deckBack->material = lit;
}

// Boxes and cylinders are placed by their centres, so a height is the resting surface plus half
// the size. The table is 0.04 thick and centred at -0.02, which puts its top at 0; the candle is
// 0.07 high and centred at 0.035, so it stands on that top and its flame starts just above it at
// 0.074.
void BuildRoom(engine::Scene& scene) {
    using engine::Material;
    auto wood =
        Material::Create(engine::ShaderNames::STANDARD, Color(0.85f, 0.75f, 0.62f),
                         engine::Texture::FromImage(MakeWoodTexture(256, 7), engine::FilterMode::Linear, "wood"));
    MeshObject(scene, "Table", MakeBox({1.2f, 0.04f, 0.8f}), wood, {0.0f, -0.02f, 0.12f});
    auto canvas =
        Material::Create(engine::ShaderNames::STANDARD, Color(0.55f, 0.5f, 0.42f),
                         engine::Texture::FromImage(MakeCanvasTexture(256, 3), engine::FilterMode::Linear, "canvas"));
    MeshObject(scene, "BackWall", MakeBox({3.0f, 2.0f, 0.1f}), canvas, {0.0f, 0.3f, 1.2f});
    auto dark = Material::Create(engine::ShaderNames::STANDARD, Color(0.25f, 0.22f, 0.2f));
    MeshObject(scene, "Floor", MakeBox({3.0f, 0.1f, 3.0f}), dark, {0.0f, -0.8f, 0.5f});

    // The electric lamp: a glowing bulb under a metal shade, and its light.
    auto bulb = Material::Create(engine::ShaderNames::STANDARD, Color(0.2f, 0.18f, 0.1f));
    bulb->SetColor(engine::MaterialProperties::EMISSION_COLOR, Color(1.0f, 0.85f, 0.5f));
    engine::SceneObject* lamp = MeshObject(scene, "LampBulb", MakeSphere(0.025f, 10, 16), bulb, {0.02f, 0.2f, 0.48f});
    auto metal =
        Material::Create(engine::ShaderNames::STANDARD, Color(0.4f, 0.42f, 0.4f),
                         engine::Texture::FromImage(MakeMetalTexture(128, 4), engine::FilterMode::Linear, "metal"));
    MeshObject(scene, "LampShade", MakeCylinder(0.05f, 0.03f, 20), metal, {0.02f, 0.235f, 0.48f});
    // The cord is 0.6 long and centred at 0.55, so its lower end is at 0.25, exactly the top of
    // the shade (0.235 + 0.015).
    MeshObject(scene, "LampCord", MakeCylinder(0.003f, 0.6f, 6), metal, {0.02f, 0.55f, 0.48f});
    auto* light = lamp->AddComponent<engine::Light>();
    light->color = Color(1.0f, 0.86f, 0.62f);
    light->intensity = 3.0f;
    light->range = 1.9f;
    auto* flicker = lamp->AddComponent<DemoFlicker>();
    flicker->light = light;
    flicker->glow = lamp->GetComponent<engine::MeshRenderer>()->GetMaterial().get();
    // The same colour as the emission set on the bulb above, because the flicker replaces that
    // emission from its first update on.
    flicker->glowColor = Color(1.0f, 0.85f, 0.5f);
    // Copied once, so it has to come after the light's intensity is set.
    flicker->baseIntensity = light->intensity;

    // The candle and its flame.
    auto wax = Material::Create(engine::ShaderNames::STANDARD, Color(0.9f, 0.86f, 0.75f));
    wax->SetColor(engine::MaterialProperties::EMISSION_COLOR, Color(0.16f, 0.11f, 0.06f)); // lit from within
    MeshObject(scene, "Candle", MakeCylinder(0.014f, 0.07f, 16), wax, {-0.3f, 0.035f, 0.3f});
    engine::SceneObject* flame = scene.CreateObject("Flame");
    flame->GetTransform().SetPosition({-0.3f, 0.074f, 0.3f});
    auto* ps = flame->AddComponent<engine::ParticleSystem>();
    ps->rateOverTime = 90;
    ps->startLifetime = {0.3f, 0.55f};
    ps->startSpeed = {0.04f, 0.1f};
    ps->startSize = {0.014f, 0.022f};
    ps->coneAngle = 10;
    ps->shapeRadius = 0.003f;
    ps->gravity = {0.0f, 0.12f, 0.0f}; // hot air rises
    ps->sizeOverLifetime = {1.0f, 0.25f};
    // Alpha falls to zero at the end of life, so particles fade out instead of vanishing at once.
    ps->colorOverLifetime.keys = {{0.0f, Color(1.0f, 0.95f, 0.6f, 0.9f)},
                                  {0.45f, Color(1.0f, 0.55f, 0.15f, 0.7f)},
                                  {1.0f, Color(0.5f, 0.1f, 0.0f, 0.0f)}};
    ps->blend = engine::ParticleBlend::Additive;
    auto* candleLight = flame->AddComponent<engine::Light>();
    candleLight->color = Color(1.0f, 0.6f, 0.25f);
    candleLight->intensity = 0.9f;
    candleLight->range = 0.7f;
    // No glow is set here, so the wax keeps its steady emission while only the light wavers.
    auto* candleFlicker = flame->AddComponent<DemoFlicker>();
    candleFlicker->light = candleLight;
    candleFlicker->baseIntensity = candleLight->intensity;
    candleFlicker->flutter = 0.25f;
}

void BuildPanel(engine::Scene& scene) {
    using namespace engine::ui;
    engine::SceneObject* root = scene.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    engine::SceneObject* panel = scene.CreateObject("LanguagePanel", &root->GetTransform());
    auto* rect = panel->AddComponent<RectTransform>();
    // Twelve lines of 44 plus 32 for the margins make 560. The first line starts 16 below the top
    // edge and the last ends at 16 + 12 * 44 = 544, leaving 16 at the bottom.
    const float height = DemoLayout::LINE_HEIGHT * float(DemoLines().size()) + 32.0f;
    rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f}); // the top-right corner
    rect->SetPivot({1.0f, 1.0f});
    rect->SetSizeDelta({640.0f, height});
    rect->SetAnchoredPosition({-24.0f, -24.0f});
    panel->AddComponent<Image>()->color = Color(0.05f, 0.04f, 0.03f, 0.72f);
    for (std::size_t i = 0; i < DemoLines().size(); ++i) {
        const DemoLine& line = DemoLines()[i];
        engine::SceneObject* o = scene.CreateObject("Line_" + std::string(line.language), &panel->GetTransform());
        auto* r = o->AddComponent<RectTransform>();
        // Stretched along the panel's top edge, so the width in the size delta is relative to the
        // panel: -40 leaves 600 of 640, 20 free on either side.
        r->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        r->SetPivot({0.5f, 1.0f});
        r->SetSizeDelta({-40.0f, DemoLayout::LINE_HEIGHT});
        r->SetAnchoredPosition({0.0f, -16.0f - DemoLayout::LINE_HEIGHT * float(i)});
        auto* text = o->AddComponent<Text>();
        text->SetText(std::string(line.text));
        // Set for each line, since the tag picks the fonts and the lines need Latin, Cyrillic,
        // Chinese, Japanese and Korean letters.
        text->SetLanguage(std::string(line.language));
        text->SetFontSize(DemoLayout::FONT_SIZE);
        text->SetWrap(false);
        text->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
        text->color = Color(0.95f, 0.9f, 0.78f);
    }
}

} // namespace

const std::array<DemoLine, 12>& DemoLines() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The views point at string literals, which live as long. The panel takes its height and line
    // count from this array's size.
    static const std::array<DemoLine, 12> lines = {{
        {"en", "The trump is hearts. Your move, soldier."},
        {"ru", "Козырь — черви. Ваш ход, солдат."},
        {"uk", "Козир — чирва. Ваш хід, солдате!"},
        {"pl", "Atutem są kiery. Twój ruch, żołnierzu!"},
        {"de", "Trumpf ist Herz. Überleg gut, Soldat."},
        {"fr", "L'atout est cœur. À vous de jouer, soldat !"},
        {"es", "El triunfo es corazones. ¡Te toca, señor!"},
        {"pt", "O trunfo é copas. É a sua vez, capitão!"},
        {"it", "La briscola è cuori. Tocca a te, soldato."},
        {"zh", "王牌是红心。轮到你出牌了，士兵。"},
        {"ja", "切り札はハートです。あなたの番です。"},
        {"ko", "으뜸패는 하트입니다. 당신 차례입니다."},
    }};
    return lines;
}

void BuildDemoScene(engine::Scene& scene) {
    engine::RenderSettings& settings = scene.renderSettings;
    settings.ambientLight = Color(0.1f, 0.09f, 0.08f);
    settings.backgroundColor = Color(0.02f, 0.02f, 0.025f);
    settings.fog = true;
    settings.fogColor = Color(0.03f, 0.03f, 0.035f);
    // Just beyond the point the camera looks at, which is about 0.74 away; the fan is nearer
    // still, at about 0.55.
    settings.fogStart = 0.8f;
    settings.fogEnd = 3.5f;

    engine::SceneObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->GetTransform().SetPosition({0.0f, 0.4f, -0.4f});
    cameraObject->GetTransform().LookAt({0.0f, 0.0f, 0.22f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = 50.0f;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 20.0f;

    BuildRoom(scene);
    BuildCards(scene);
    BuildPanel(scene);
    PixelizeEffect::AddTo(scene); // the game's 144-row pixelated camera image; the panel stays sharp
}

} // namespace content
