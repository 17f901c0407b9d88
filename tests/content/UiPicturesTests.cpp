/*
 * Checks the drawn interface pictures by measuring them: Covered gives how much of a picture is
 * solid, and BorderAlpha whether its edge is clear. Finished icons stay in a list so that a new
 * one can be compared with those before it, while the wall and the crate are probed at a few
 * chosen texels.
 */
#include "content/textures/UiPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace content {
namespace {

// Share of texels at least half opaque.
double Covered(const engine::Image& image) {
    int covered = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            covered += image.Pixel(x, y)[3] >= 128;
    return double(covered) / (double(image.width) * image.height);
}

// One index runs along rows and columns alike, and the height also gives the last column, so the
// picture has to be square.
int BorderAlpha(const engine::Image& image) { // the most opaque texel on the picture's edge
    int most = 0;
    for (int i = 0; i < image.width; ++i)
        for (int edge : {0, image.height - 1})
            most = std::max({most, int(image.Pixel(i, edge)[3]), int(image.Pixel(edge, i)[3])});
    return most;
}

} // namespace

TEST(UiPictures, EveryIconIsAShapeOnClearGroundAndNoTwoAreAlike) {
    std::vector<engine::Image> icons;
    for (int i = 0; i < INTRO_ICON_COUNT; ++i) {
        SCOPED_TRACE(i);
        icons.push_back(MakeIntroIcon(IntroIcon(i), 96));
        const engine::Image& icon = icons.back();
        EXPECT_EQ(BorderAlpha(icon), 0) << "sits on any panel without a square around it";
        EXPECT_GT(Covered(icon), 0.12) << "big enough to read at its size";
        EXPECT_LT(Covered(icon), 0.75);
        EXPECT_EQ(MakeIntroIcon(IntroIcon(i), 96).rgba, icon.rgba) << "the same bytes every time";
        // Looking only at earlier icons compares each pair once and never an icon with itself.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(icons[std::size_t(j)].rgba, icon.rgba) << j;
    }
}

TEST(UiPictures, TheWallIsLitFromAboveTheMiddleAndTheCrateIsOpaqueWood) {
    const engine::Image wall = MakeDugoutWall(160, 90);
    // A plain sum of the three channels, 0 to 765, is enough for comparing two texels by ratio.
    const auto luma = [&](int x, int y) {
        const std::uint8_t* p = wall.Pixel(x, y);
        return p[0] + p[1] + p[2];
    };
    EXPECT_GT(luma(80, 20), 3 * luma(4, 86)); // the top middle is lit, a bottom corner dark
    const engine::Image crate = MakeSupplyCrate(128);
    const std::uint8_t* middle = crate.Pixel(64, 80);
    EXPECT_EQ(middle[3], 255);
    EXPECT_GT(middle[0], middle[2]); // warm
    EXPECT_EQ(BorderAlpha(crate), 0);
}

} // namespace content
