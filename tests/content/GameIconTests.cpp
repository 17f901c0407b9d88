// The game's icon at the sizes the desktop shows: square, transparent round its rounded corners, and at the
// smallest size still a pale card with a red heart on a dark ground.
#include "content/textures/GameIcon.h"

#include <gtest/gtest.h>

namespace {

using content::MakeGameIcon;

struct Rgba {
    int r, g, b, a;
};

Rgba At(const engine::Image& image, int x, int y) {
    const std::uint8_t* p = image.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(GameIconTest, EverySizeIsASquareWithTransparentCornersAndAnOpaqueMiddle) {
    for (const int size : content::GAME_ICON_SIZES) {
        SCOPED_TRACE(size);
        const engine::Image icon = MakeGameIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(At(icon, x, y).a, 0) << x << "," << y;
        EXPECT_EQ(At(icon, size / 2, size / 2).a, 255);
        EXPECT_EQ(content::GameIconPath(size).find("icons/hicolor/" + std::to_string(size) + "x"), 0u);
    }
    EXPECT_TRUE(MakeGameIcon(0).Empty());
    EXPECT_TRUE(MakeGameIcon(4096).Empty());
}

// Readable at 16 pixels: some pixels are plainly the heart's red, some the card's paper, some the dark ground.
TEST(GameIconTest, AtSixteenPixelsTheCardHeartAndGroundStandApart) {
    const engine::Image icon = MakeGameIcon(16);
    int red = 0, paper = 0, dark = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Rgba c = At(icon, x, y);
            if (c.a < 255) continue;
            red += c.r > 150 && c.g < 70 && c.b < 80;
            paper += c.r > 200 && c.g > 190 && c.b > 160;
            dark += c.r + c.g + c.b < 150;
        }
    EXPECT_GE(red, 6);
    EXPECT_GE(paper, 10);
    EXPECT_GE(dark, 20);
}

} // namespace
