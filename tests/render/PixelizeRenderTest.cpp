// The pixelation pass on the real GL driver: at 1280 x 720 the Demo scene's 3D image is made of 256 x 144
// flat blocks of 5 x 5 pixels, one grid step apart, while the UI panel drawn over it keeps its sharp text.
#include "content/scenes/DemoScene.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/render/PixelizeEffect.h"
#include "game/render/PixelizePass.h"
#include "tests/render/PixelBlocks.h"
#include "tests/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

} // namespace
