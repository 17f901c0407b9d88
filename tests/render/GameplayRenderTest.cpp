// The gameplay scene on the real GL driver at 1280 x 720: once the start cover is gone the 3D image is made
// of 256 x 144 flat blocks of 5 x 5 pixels under the match indicator's sharp lines, and the result screen
// drawn over it keeps its text sharp. And a
// card tinted above white, as the match tints every new card, shows its own picture under the lamp.
#include "content/scenes/SampleScene.h"
#include "content/scenes/SampleSceneArt.h"
#include "content/textures/CardArt.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/ImageCompare.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/CardDealerManager.h"
#include "game/screens/WinManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/PlayerConfig.h"
#include "game/shell/GameplayEntryPoint.h"
#include "game/table/KnifeLight.h"
#include "tests/render/PixelBlocks.h"
#include "tests/render/RenderTestSupport.h"

#include "game/hud/TableCardTags.h"

#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <chrono>

namespace {

using namespace engine;
using testing_support::BlockUniform;

constexpr int WIDTH = 1280, HEIGHT = 720, COLUMNS = 256, ROWS = 144, BLOCK = 5;
constexpr int TOLERANCE = 2; // per channel, inside one block

class GameplayRender : public testing_support::RenderTest {
protected:
    // Frames until `done` holds or `seconds` of real time have gone (the match's fades run in real time).
    template <class F> Image FramesUntil(F done, double seconds) {
        const auto start = std::chrono::steady_clock::now();
        Image frame = Frame(1);
        while (!done() && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds)
            frame = Frame(1);
        return frame;
    }
    Vorlo::CardDealerManager* dealer{nullptr};
};

TEST_F(GameplayRender, TheMatchIsMadeOf256x144FlatBlocksAndTheResultScreenOverItIsSharp) {
    OPEN_OR_SKIP(WIDTH, HEIGHT);
    Vorlo::Assets::Game::Scripts::Localization::UserSettings userSettings(eng->Settings());
    userSettings.SetHintOn(false);
    userSettings.SetStoryOn(false); // the result is the panel with its buttons
    Load([](Scene& s) {
        content::SampleSceneSettings settings;
        settings.deck = content::MakeDeck(content::SampleSceneSettings::LOWEST_RANK, content::CardFaceSprite);
        content::BuildSampleScene(s, settings);
    });
    Scene& scene = eng->Scenes().ActiveScene();
    scene.FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->Run();
    dealer = scene.FindFirst<Vorlo::CardDealerManager>();
    ASSERT_NE(dealer, nullptr);

    // The cover faded and the deck laid: the whole screen is the pixelated room.
    const Image match =
        FramesUntil([&] { return dealer->StartScreen->alpha <= 0.0f && dealer->CardInColoda.Count() > 0; }, 20.0);
    ASSERT_LE(dealer->StartScreen->alpha, 0.0f);
    double sum = 0;
    int magenta = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const std::uint8_t* p = match.Pixel(x, y);
            sum += p[0] + p[1] + p[2];
            magenta += p[0] > 200 && p[1] < 60 && p[2] > 200;
        }
    EXPECT_EQ(magenta, 0) << "a picture or a shader is missing";
    EXPECT_GT(sum / (3.0 * WIDTH * HEIGHT), 15.0) << "too dark to play in";
    // Every block is one colour, but for those under the match indicator and the tag on the trump, whose
    // lines are drawn sharp.
    std::vector<ui::Rect> drawnSharp{
        scene.FindObject("MatchIndicator")->GetComponent<ui::RectTransform>()->WorldRect()};
    int tags = 0;
    for (const Vorlo::Hud::TableCardTags::Tag& tag : scene.FindFirst<Vorlo::Hud::TableCardTags>()->tags)
        if (tag.rect->Object().ActiveInHierarchy()) drawnSharp.push_back(tag.rect->WorldRect()), ++tags;
    EXPECT_EQ(tags, 1) << "the trump's";
    auto underIndicator = [&](int bx, int by) {
        const float x0 = float(bx * BLOCK), x1 = float((bx + 1) * BLOCK);
        const float y0 = float(HEIGHT - (by + 1) * BLOCK), y1 = float(HEIGHT - by * BLOCK);
        for (const ui::Rect& r : drawnSharp)
            if (x1 > r.min.x && x0 < r.max.x && y1 > r.min.y && y0 < r.max.y) return true;
        return false;
    };
    int flat = 0, blocks = 0, sharpIndicator = 0;
    for (int by = 0; by < ROWS; ++by)
        for (int bx = 0; bx < COLUMNS; ++bx) {
            const bool uniform = BlockUniform(match, bx, by, BLOCK, TOLERANCE);
            if (underIndicator(bx, by)) {
                sharpIndicator += !uniform;
                continue;
            }
            ++blocks;
            flat += uniform;
        }
    EXPECT_EQ(flat, blocks) << "every block of the 3D image is one colour";
    EXPECT_GT(blocks, COLUMNS * ROWS * 9 / 10);
    EXPECT_GT(sharpIndicator, 100) << "the indicator's lines are pixelated with the 3D image";

    // The loss: the darkened screen and the panel fade in over the pixelated room, the title last.
    Vorlo::Root::Durak::WinManager& result = *dealer->WinManagerHandler;
    result.Lose();
    const ui::Text* title = result._loseText.front();
    const Image screen = FramesUntil([&] { return title->color.a >= 1.0f && result._group->alpha >= 1.0f; }, 20.0);
    ASSERT_GE(title->color.a, 1.0f) << "the title never finished fading in";
    const ui::Rect panel = scene.FindObject("Panel")->GetComponent<ui::RectTransform>()->WorldRect();
    int outside = 0, sharp = 0;
    for (int by = 0; by < ROWS; ++by)
        for (int bx = 0; bx < COLUMNS; ++bx) {
            // The block's pixels in screen coordinates (origin bottom left).
            const float x0 = float(bx * BLOCK), x1 = float((bx + 1) * BLOCK);
            const float y0 = float(HEIGHT - (by + 1) * BLOCK), y1 = float(HEIGHT - by * BLOCK);
            const bool underPanel = x1 > panel.min.x && x0 < panel.max.x && y1 > panel.min.y && y0 < panel.max.y;
            if (underPanel) {
                sharp += !BlockUniform(screen, bx, by, BLOCK, TOLERANCE);
            } else {
                ++outside;
                EXPECT_TRUE(BlockUniform(screen, bx, by, BLOCK, TOLERANCE)) << "block " << bx << "," << by;
            }
        }
    EXPECT_GT(outside, COLUMNS * ROWS / 2);
    EXPECT_GT(sharp, 300) << "the panel's text is pixelated with the 3D image";
}

// The knife that will answer a click has to read as lit in the 144-row image, where its blade is only a few
// blocks wide: over the knife's place on the screen, well over a hundred blocks brighten clearly (about 240
// with the glow and the rim as the scene sets them).
TEST_F(GameplayRender, TheLitKnifeStandsOutOfThe144RowImage) {
    OPEN_OR_SKIP(WIDTH, HEIGHT);
    Load([](Scene& s) {
        content::SampleSceneSettings settings;
        settings.deck = content::MakeDeck(content::SampleSceneSettings::LOWEST_RANK, content::CardFaceSprite);
        content::BuildSampleScene(s, settings);
    });
    Scene& scene = eng->Scenes().ActiveScene();
    // The room from the player's seat, as in a match, without a match that would light or darken the knife.
    dealer = scene.FindObject("DurakManager")->GetComponent<Vorlo::CardDealerManager>();
    const Transform& play = dealer->playerTurnCameraPrediction->GetTransform();
    dealer->cameraPrediction->GetTransform().SetPositionAndRotation(play.Position(), play.Rotation());
    dealer->StartScreen->alpha = 0.0f;
    Vorlo::Root::Durak::KnifeLight& light = *dealer->_knifeLight;
    const Image dark = Frame(3);
    light.SetLit(true);
    const Color glow = light.glow;
    const MeshRenderer& knife = *light.knifeRenderer;
    const Image lit =
        FramesUntil([&] { return knife.GetMaterial()->GetColor(MaterialProperties::EMISSION_COLOR) == glow; }, 5.0);

    // The knife's box on the screen, in blocks counted from the top left.
    const auto* box = dealer->KnifeObject->GetComponent<BoxCollider>();
    const Transform& t = dealer->KnifeObject->GetTransform();
    int x0 = COLUMNS, x1 = -1, y0 = ROWS, y1 = -1;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local =
            box->center + 0.5f * Vector3((corner & 1 ? 1 : -1) * box->size.x, (corner & 2 ? 1 : -1) * box->size.y,
                                         (corner & 4 ? 1 : -1) * box->size.z);
        const Vector3 p = dealer->_camera->WorldToScreenPoint(t.TransformPoint(local));
        x0 = std::min(x0, int(p.x) / BLOCK), x1 = std::max(x1, int(p.x) / BLOCK);
        y0 = std::min(y0, (HEIGHT - 1 - int(p.y)) / BLOCK), y1 = std::max(y1, (HEIGHT - 1 - int(p.y)) / BLOCK);
    }
    x0 = std::max(x0, 0), x1 = std::min(x1, COLUMNS - 1), y0 = std::max(y0, 0), y1 = std::min(y1, ROWS - 1);
    ASSERT_LE(x0, x1) << "the knife is off the screen";
    ASSERT_LE(y0, y1) << "the knife is off the screen";
    const auto brightness = [](const Image& frame, int bx, int by) {
        const std::uint8_t* p = frame.Pixel(bx * BLOCK, by * BLOCK);
        return (p[0] + p[1] + p[2]) / 3;
    };
    int brighter = 0;
    for (int by = y0; by <= y1; ++by)
        for (int bx = x0; bx <= x1; ++bx)
            brighter += brightness(lit, bx, by) >= brightness(dark, bx, by) + 50;
    EXPECT_GE(brighter, 120) << "blocks " << x0 << ".." << x1 << " x " << y0 << ".." << y1;

    light.SetLit(false);
    const Image again =
        FramesUntil([&] { return knife.GetMaterial()->GetColor(MaterialProperties::EMISSION_COLOR).r == 0.0f; }, 5.0);
    int still = 0;
    for (int by = y0; by <= y1; ++by)
        for (int bx = x0; bx <= x1; ++bx)
            still += brightness(again, bx, by) >= brightness(dark, bx, by) + 50;
    EXPECT_EQ(still, 0) << "dark again, the knife is the plain knife";
}

// A prop pressed under the pointer shows its outline in the 144-row image: around the knife and the pot a
// good number of blocks brighten clearly while the button is held, and none once it is let go.
TEST_F(GameplayRender, APressedPropIsOutlinedInThe144RowImage) {
    OPEN_OR_SKIP(WIDTH, HEIGHT);
    Load([](Scene& s) {
        content::SampleSceneSettings settings;
        settings.deck = content::MakeDeck(content::SampleSceneSettings::LOWEST_RANK, content::CardFaceSprite);
        settings.shelling = false; // the lamp burns steadily: only the outline changes the picture
        content::BuildSampleScene(s, settings);
    });
    Scene& scene = eng->Scenes().ActiveScene();
    dealer = scene.FindObject("DurakManager")->GetComponent<Vorlo::CardDealerManager>();
    const Transform& play = dealer->playerTurnCameraPrediction->GetTransform();
    dealer->cameraPrediction->GetTransform().SetPositionAndRotation(play.Position(), play.Rotation());
    dealer->StartScreen->alpha = 0.0f;
    Vorlo::Root::Durak::PlayerConfig::ResetForMatch(); // as a match starts: outlines not blocked
    Vorlo::Root::Durak::PlayerConfig::CameraBubble = false;
    const auto brightness = [](const Image& frame, int bx, int by) {
        const std::uint8_t* p = frame.Pixel(bx * BLOCK, by * BLOCK);
        return (p[0] + p[1] + p[2]) / 3;
    };
    for (const char* name : {"Knife", "Medicaments"}) {
        SCOPED_TRACE(name);
        const SceneObject* prop = scene.FindObject(name);
        ASSERT_NE(prop, nullptr);
        const auto* box = prop->GetComponent<BoxCollider>();
        const Image plain = Frame(3);
        // The prop's box on the screen in blocks from the top left, and two blocks round it for the rim.
        int x0 = COLUMNS, x1 = -1, y0 = ROWS, y1 = -1;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local =
                box->center + 0.5f * Vector3((corner & 1 ? 1 : -1) * box->size.x, (corner & 2 ? 1 : -1) * box->size.y,
                                             (corner & 4 ? 1 : -1) * box->size.z);
            const Vector3 p = dealer->_camera->WorldToScreenPoint(prop->GetTransform().TransformPoint(local));
            x0 = std::min(x0, int(p.x) / BLOCK), x1 = std::max(x1, int(p.x) / BLOCK);
            y0 = std::min(y0, (HEIGHT - 1 - int(p.y)) / BLOCK), y1 = std::max(y1, (HEIGHT - 1 - int(p.y)) / BLOCK);
        }
        x0 = std::max(x0 - 2, 0), x1 = std::min(x1 + 2, COLUMNS - 1), y0 = std::max(y0 - 2, 0),
        y1 = std::min(y1 + 2, ROWS - 1);
        ASSERT_LE(x0, x1);
        ASSERT_LE(y0, y1);
        const Vector3 middle = dealer->_camera->WorldToScreenPoint(prop->GetTransform().TransformPoint(box->center));
        eng->GetInput().FeedPointer({middle.x, middle.y});
        eng->GetInput().FeedMouseButton(MouseButton::Left, true);
        const Image pressed = Frame(2);
        eng->GetInput().FeedMouseButton(MouseButton::Left, false);
        const Image released = Frame(2);
        int brighter = 0, still = 0;
        for (int by = y0; by <= y1; ++by)
            for (int bx = x0; bx <= x1; ++bx) {
                brighter += brightness(pressed, bx, by) >= brightness(plain, bx, by) + 40;
                still += brightness(released, bx, by) >= brightness(plain, bx, by) + 40;
            }
        EXPECT_GE(brighter, 40) << "blocks " << x0 << ".." << x1 << " x " << y0 << ".." << y1; // 87 and 61 now
        EXPECT_EQ(still, 0);
    }
    Vorlo::Root::Durak::PlayerConfig::ResetForMatch();
}

// The match tints every new card (255, 255, 255, 1): a tint component above 1 shows as plain white, so a lit
// card under a lamp looks exactly as with a white tint instead of burning out.
TEST_F(GameplayRender, ACardTintedAboveWhiteShowsItsOwnPictureUnderTheLamp) {
    OPEN_OR_SKIP(320, 240);
    SpriteRenderer* card = nullptr;
    Load([&](Scene& s) {
        s.renderSettings.ambientLight = Color(0.1f, 0.1f, 0.1f);
        SceneObject* eye = s.CreateObject("Camera");
        eye->GetTransform().SetPosition({0, 0, -0.2f});
        eye->AddComponent<Camera>()->nearClipPlane = 0.01f;
        SceneObject* lamp = s.CreateObject("Lamp");
        lamp->GetTransform().SetPosition({0, 0.1f, -0.1f});
        lamp->AddComponent<Light>()->range = 2.0f;
        card = s.CreateObject("Card")->AddComponent<SpriteRenderer>();
        card->sprite =
            Sprite::CreateWithWidth(Texture::Load(content::CardFaceResource(Vorlo::Root::Durak::CardTypes::QUEEN,
                                                                            Vorlo::Root::Durak::MastTypes::HEART)),
                                    0.063f);
        card->material = Material::Create(ShaderNames::SPRITE_LIT);
    });
    const Image white = Frame(2);
    card->color = Color(255.0f, 255.0f, 255.0f, 1.0f);
    const Image over = Frame(1);
    const ImageCompareResult same = CompareImages(white, over, {.tolerance = 1});
    EXPECT_TRUE(same.withinLimits) << same.Summary();
    // The picture itself is there: the queen's red ink, not a white card.
    int red = 0;
    for (int y = 0; y < over.height; ++y)
        for (int x = 0; x < over.width; ++x) {
            const std::uint8_t* p = over.Pixel(x, y);
            red += p[0] > p[1] + 60 && p[0] > p[2] + 60;
        }
    EXPECT_GT(red, 200);
}

} // namespace
