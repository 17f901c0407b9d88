// The mipmap levels made on the CPU: every level down to 1 x 1, each side halved and rounded down, and
// the filter a linear blit of the level above gives.
#include "engine/gfx/MipChain.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace engine {
namespace {

TEST(MipChain, LevelsHalveEachSideDownToOneTexel) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> levels;
    };
    const Case cases[] = {
        {252, 352, {{126, 176}, {63, 88}, {31, 44}, {15, 22}, {7, 11}, {3, 5}, {1, 2}, {1, 1}}},
        {4, 4, {{2, 2}, {1, 1}}},
        {5, 1, {{2, 1}, {1, 1}}},
        {1, 3, {{1, 1}}},
        {1, 1, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Image> levels = MakeMipLevels(Image(c.width, c.height));
        std::vector<std::pair<int, int>> sizes;
        for (const Image& level : levels) {
            sizes.emplace_back(level.width, level.height);
            EXPECT_EQ(level.rgba.size(), std::size_t(level.width) * std::size_t(level.height) * 4);
        }
        EXPECT_EQ(sizes, c.levels) << c.width << " x " << c.height;
        // The count of a full chain, the picture itself included, agrees with the levels made.
        EXPECT_EQ(MipLevelCount(c.width, c.height), c.width > 0 ? int(c.levels.size()) + 1 : 0)
            << c.width << " x " << c.height;
    }
}

TEST(MipChain, AnEvenSideAveragesBlocksAndAnOddSideBlendsAtTheTexelCentre) {
    // 4 x 2 in one channel: halving blends each 2 x 2 block half and half, each row's pair first and then
    // the two results, each step rounded to the nearest as the driver's filter does.
    Image even(4, 2);
    const int values[2][4] = {{0, 10, 200, 255}, {1, 2, 100, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            even.Set(x, y, std::uint8_t(values[y][x]), 0, 0, 255);
    const Image halved = HalveImage(even);
    ASSERT_EQ(halved.width, 2);
    ASSERT_EQ(halved.height, 1);
    EXPECT_EQ(halved.Pixel(0, 0)[0], 4);   // 0, 10 -> 5; 1, 2 -> 2; 5, 2 -> 4
    EXPECT_EQ(halved.Pixel(1, 0)[0], 139); // 200, 255 -> 228; 100, 0 -> 50; 228, 50 -> 139
    EXPECT_EQ(halved.Pixel(1, 0)[3], 255);

    // 3 x 1 to 1 x 1: the centre falls on the middle texel, which alone gives the result.
    Image odd(3, 1);
    odd.Set(0, 0, 0, 0, 0, 0);
    odd.Set(1, 0, 77, 88, 99, 111);
    odd.Set(2, 0, 255, 255, 255, 255);
    const Image one = HalveImage(odd);
    ASSERT_EQ(one.width, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(one.rgba.begin(), one.rgba.end()),
              (std::vector<std::uint8_t>{77, 88, 99, 111}));
}

} // namespace
} // namespace engine
