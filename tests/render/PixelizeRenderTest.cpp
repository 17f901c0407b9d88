// The pixelation pass on the real GL driver: at 1280 x 720 the Demo scene's 3D image is made of 256 x 144
// flat blocks of 5 x 5 pixels, one grid step apart, while the UI panel drawn over it keeps its sharp text.
// And a block is the average of what lies under it: a stroke a third of a block wide, in a picture or as
// the edge of a sprite, shows as its share of the block wherever it falls on the grid.
#include "content/scenes/DemoScene.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/render/PixelizeEffect.h"
#include "game/render/PixelizePass.h"
#include "tests/render/PixelBlocks.h"
#include "tests/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int WIDTH = 1280, HEIGHT = 720, COLUMNS = 256, ROWS = 144, BLOCK = 5;
constexpr int TOLERANCE = 2; // per channel, inside one block

bool Near(const std::uint8_t* a, const std::uint8_t* b, int tolerance) {
    return testing_support::NearColour(a, b, tolerance);
}

// Block (bx, by) counted from the image's top left.
bool Uniform(const Image& frame, int bx, int by) {
    return testing_support::BlockUniform(frame, bx, by, BLOCK, TOLERANCE);
}

class PixelizeRender : public testing_support::RenderTest {
protected:
    // The blocks that the language panel covers, in image rows top-down, as a mask over the grid.
    std::vector<bool> PanelBlocks() {
        const ui::Rect r =
            eng->Scenes().ActiveScene().FindObject("LanguagePanel")->GetComponent<ui::RectTransform>()->WorldRect();
        std::vector<bool> mask(std::size_t(COLUMNS * ROWS), false);
        for (int by = 0; by < ROWS; ++by)
            for (int bx = 0; bx < COLUMNS; ++bx) {
                // The block's pixels in screen coordinates (origin bottom left).
                const float x0 = float(bx * BLOCK), x1 = float((bx + 1) * BLOCK);
                const float y0 = float(HEIGHT - (by + 1) * BLOCK), y1 = float(HEIGHT - by * BLOCK);
                if (x1 > r.min.x && x0 < r.max.x && y1 > r.min.y && y0 < r.max.y)
                    mask[std::size_t(by * COLUMNS + bx)] = true;
            }
        return mask;
    }
};

TEST_F(PixelizeRender, DemoAt1280x720IsMadeOf256x144FlatBlocksUnderSharpUi) {
    OPEN_OR_SKIP(WIDTH, HEIGHT);
    Load([](Scene& s) { content::BuildDemoScene(s); });
    const Image frame = Frame(10);
    ASSERT_EQ(frame.width, WIDTH);
    ASSERT_EQ(frame.height, HEIGHT);
    auto* effect = eng->Scenes().ActiveScene().FindFirst<PixelizeEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->Feature(), nullptr);
    EXPECT_EQ(effect->Feature()->customPass->pixelScreenWidth, COLUMNS);
    EXPECT_EQ(effect->Feature()->customPass->pixelScreenHeight, ROWS);
    ASSERT_NE(sdl->Renderer(), nullptr);
    EXPECT_EQ(sdl->Renderer()->LastFrame().cameraImageWidth, COLUMNS) << "the 3D image is drawn at the grid's size";
    EXPECT_EQ(sdl->Renderer()->LastFrame().cameraImageHeight, ROWS);

    const std::vector<bool> panel = PanelBlocks();
    auto underPanel = [&](int bx, int by) { return panel[std::size_t(by * COLUMNS + bx)]; };
    int outside = 0, sharpUi = 0;
    for (int by = 0; by < ROWS; ++by)
        for (int bx = 0; bx < COLUMNS; ++bx) {
            if (underPanel(bx, by)) {
                sharpUi += !Uniform(frame, bx, by);
                continue;
            }
            ++outside;
            EXPECT_TRUE(Uniform(frame, bx, by)) << "3D block " << bx << "," << by << " is not one colour";
        }
    EXPECT_GT(outside, COLUMNS * ROWS / 2);
    EXPECT_GT(sharpUi, 1000) << "the panel's text is pixelated with the 3D image";

    // One block apart is one grid step: every boundary between two block columns (and two block rows)
    // separates different colours somewhere, so the grid is no coarser than 256 x 144.
    for (int bx = 0; bx + 1 < COLUMNS; ++bx) {
        bool differs = false;
        for (int by = 0; by < ROWS && !differs; ++by)
            if (!underPanel(bx, by) && !underPanel(bx + 1, by))
                differs = !Near(frame.Pixel(bx * BLOCK, by * BLOCK), frame.Pixel((bx + 1) * BLOCK, by * BLOCK), 0);
        EXPECT_TRUE(differs) << "block columns " << bx << " and " << bx + 1 << " are the same everywhere";
    }
    for (int by = 0; by + 1 < ROWS; ++by) {
        bool differs = false;
        for (int bx = 0; bx < COLUMNS && !differs; ++bx)
            if (!underPanel(bx, by) && !underPanel(bx, by + 1))
                differs = !Near(frame.Pixel(bx * BLOCK, by * BLOCK), frame.Pixel(bx * BLOCK, (by + 1) * BLOCK), 0);
        EXPECT_TRUE(differs) << "block rows " << by << " and " << by + 1 << " are the same everywhere";
    }

    // The same frame without the effect is not blocky: the blocks come from the pass.
    effect->SetEnabled(false);
    const Image plain = Frame(1);
    EXPECT_EQ(sdl->Renderer()->LastFrame().cameraImageWidth, WIDTH) << "without the effect, at the screen's size";
    int notUniform = 0;
    for (int by = 0; by < ROWS; ++by)
        for (int bx = 0; bx < COLUMNS; ++bx)
            if (!underPanel(bx, by)) notUniform += !Uniform(plain, bx, by);
    EXPECT_GT(notUniform, outside / 4);
}

// A white vertical stroke a third of a block wide on black, moved over one block in eighths: each time the
// blocks across it add up to about a third of white, and the brightest of them is plainly lit. The stroke is
// either printed in a picture seen much smaller than its texels (as a card's index is), or is a sprite of its
// own, whose edges are geometry. Taking one point of each block, the thin sprite vanishes for some offsets and
// shows as a whole white block for others; a picture sampled a mip level sharper than a block flickers
// between a seventh and a half.
TEST_F(PixelizeRender, AStrokeAThirdOfABlockWideShowsAsItsShareOfTheBlockWhereverItFalls) {
    OPEN_OR_SKIP(WIDTH, HEIGHT);
    constexpr float DEPTH = 2.0f;                // metres from the camera to the strokes
    constexpr int PICTURE_TEXELS_PER_BLOCK = 12; // a card face has about 25 to its block in the hand
    constexpr int PICTURE_BLOCKS = 20;           // the picture is this many blocks a side on screen
    constexpr int STROKE_TEXELS = PICTURE_TEXELS_PER_BLOCK / 3;
    constexpr int FIRST_COLUMN = COLUMNS / 2, ROW = ROWS / 2; // the block the stroke starts in

    Camera* camera = nullptr;
    SpriteRenderer* picture = nullptr;
    SpriteRenderer* edge = nullptr;
    Load([&](Scene& s) {
        s.renderSettings.backgroundColor = Color::Black();
        SceneObject* eye = s.CreateObject("Camera");
        camera = eye->AddComponent<Camera>();
        camera->isMain = true;
        PixelizeEffect::AddTo(s);

        const int size = PICTURE_TEXELS_PER_BLOCK * PICTURE_BLOCKS;
        Image printed(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const bool ink = x >= size / 2 && x < size / 2 + STROKE_TEXELS;
                printed.Set(x, y, ink ? 255 : 0, ink ? 255 : 0, ink ? 255 : 0, 255);
            }
        picture = s.CreateObject("Picture")->AddComponent<SpriteRenderer>();
        picture->sprite = Sprite::Create(Texture::FromImage(std::move(printed)), float(size)); // a metre wide
        Image white(1, 1);
        white.Set(0, 0, 255, 255, 255, 255);
        edge = s.CreateObject("Edge")->AddComponent<SpriteRenderer>();
        edge->sprite = Sprite::Create(Texture::FromImage(std::move(white), FilterMode::Point), 1.0f); // a metre
    });
    ASSERT_NE(camera, nullptr);
    // Metres per screen pixel at the strokes' depth.
    const float metre = (camera->ScreenToWorldPoint({1.0f, 0.0f, DEPTH}) - camera->ScreenToWorldPoint({0, 0, DEPTH})).x;
    const float block = float(BLOCK) * metre;
    // The centre of the screen, where block column FIRST_COLUMN begins, at the strokes' depth.
    const Vector3 centre = camera->ScreenToWorldPoint({float(WIDTH) / 2.0f, float(HEIGHT) / 2.0f, DEPTH});

    // The picture is filtered finely; a sprite's edge is counted by four samples, so its share comes in
    // quarters: one or two of a block's four sample columns lie inside a stroke a third of a block wide.
    struct Case {
        const char* what;
        bool printed;
        float leastShare, mostShare;
    };
    for (const Case& c :
         {Case{"a stroke printed in a picture", true, 0.25f, 0.45f}, Case{"a thin sprite", false, 0.2f, 0.55f}}) {
        picture->SetEnabled(c.printed);
        edge->SetEnabled(!c.printed);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float left = float(eighth) / 8.0f; // of a block, where the stroke's left edge lies
            if (c.printed) {
                // The picture's stroke starts at its middle; the picture spans PICTURE_BLOCKS blocks.
                picture->GetTransform().SetLocalScale(Vector3(block * PICTURE_BLOCKS));
                picture->GetTransform().SetPosition(centre + Vector3(left * block, 0, 0));
            } else {
                edge->GetTransform().SetLocalScale(Vector3(block / 3.0f, block * 10.0f, 1.0f));
                edge->GetTransform().SetPosition(centre + Vector3((left + 1.0f / 6.0f) * block, 0, 0));
            }
            const Image frame = Frame(2);
            if (!c.printed && sdl->Renderer()->LastFrame().spriteSamples < 4)
                GTEST_SKIP() << "the driver offers " << sdl->Renderer()->LastFrame().spriteSamples
                             << " samples per pixel, fewer than the four the pass asks for";
            float share = 0.0f;
            int brightest = 0;
            for (int bx = FIRST_COLUMN - 2; bx <= FIRST_COLUMN + 2; ++bx) {
                const std::uint8_t* p = frame.Pixel(bx * BLOCK + BLOCK / 2, ROW * BLOCK + BLOCK / 2);
                share += float(p[0]) / 255.0f;
                brightest = std::max(brightest, int(p[0]));
            }
            const std::string where = std::string(c.what) + " starting " + std::to_string(eighth) + "/8 into a block";
            EXPECT_GE(brightest, 32) << where << " vanished";
            EXPECT_GT(share, c.leastShare) << where << " lost its ink";
            EXPECT_LT(share, c.mostShare) << where << " shows as more than its share";
        }
    }
}

} // namespace
