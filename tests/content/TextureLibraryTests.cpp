/*
 * Holds each generated texture to measured properties instead of a stored picture, so a
 * generator's look can change within those limits. The main test walks the GENERATORS table and
 * asks that a picture repeats for its seed, differs for another, is opaque, is not flat and tiles.
 * LumaDeviation, ColumnStep and RowStep boil a picture down to the numbers that the limits
 * compare. Wood also has its colour balance checked.
 */
#include "content/textures/TextureLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace content {
namespace {

struct Generator {
    std::string name;
    engine::Image (*make)(int, std::uint32_t);
};

const Generator GENERATORS[] = {
    {"wood", MakeWoodTexture},   {"cloth", MakeClothTexture}, {"canvas", MakeCanvasTexture},
    {"metal", MakeMetalTexture}, {"noise", MakeNoiseTexture}, {"earth", MakeEarthTexture},
};

// Standard deviation of brightness, from the mean of the squares less the square of the mean. For
// a flat picture rounding can push that difference just below zero, and the max keeps the square
// root from giving NaN.
double LumaDeviation(const engine::Image& image) {
    double sum = 0, sumSquares = 0;
    const double n = double(image.width) * image.height;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            const double luma = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            sum += luma, sumSquares += luma * luma;
        }
    return std::sqrt(std::max(0.0, sumSquares / n - (sum / n) * (sum / n)));
}

// Mean colour step between column x and the next one (wrapping), or between row y and the next.
double ColumnStep(const engine::Image& image, int x) {
    double sum = 0;
    for (int y = 0; y < image.height; ++y)
        for (int c = 0; c < 3; ++c)
            sum += std::abs(image.Pixel(x, y)[c] - image.Pixel((x + 1) % image.width, y)[c]);
    return sum / image.height;
}
double RowStep(const engine::Image& image, int y) {
    double sum = 0;
    for (int x = 0; x < image.width; ++x)
        for (int c = 0; c < 3; ++c)
            sum += std::abs(image.Pixel(x, y)[c] - image.Pixel(x, (y + 1) % image.height)[c]);
    return sum / image.width;
}

TEST(TextureLibrary, EveryTextureIsDeterministicOpaqueVariedAndTiles) {
    for (const Generator& g : GENERATORS) {
        SCOPED_TRACE(g.name);
        const engine::Image a = g.make(128, 7);
        ASSERT_EQ(a.width, 128);
        ASSERT_EQ(a.height, 128);
        EXPECT_EQ(a.rgba, g.make(128, 7).rgba) << "same seed, same picture";
        EXPECT_NE(a.rgba, g.make(128, 8).rgba) << "another seed, another picture";
        for (std::size_t i = 3; i < a.rgba.size(); i += 4)
            ASSERT_EQ(a.rgba[i], 255);
        EXPECT_GT(LumaDeviation(a), 4.0) << "not flat";

        // Across the wrap the picture changes no more than between typical neighbouring columns and rows:
        // laid side by side, no seam shows.
        double columns = 0, rows = 0;
        // Stops at 126, so the wrapping pair 127 to 0 stays out of the average it is judged
        // against; that leaves 127 pairs to divide by.
        for (int i = 0; i + 1 < 128; ++i)
            columns += ColumnStep(a, i), rows += RowStep(a, i);
        columns /= 127, rows /= 127;
        // With a mean step of 4 the seam has to stay under 14. The added 2 leaves room where
        // neighbours barely differ.
        EXPECT_LT(ColumnStep(a, 127), 3.0 * columns + 2.0);
        EXPECT_LT(RowStep(a, 127), 3.0 * rows + 2.0);
    }
}

TEST(TextureLibrary, WoodIsWarmBrown) {
    const engine::Image wood = MakeWoodTexture(128, 1);
    double r = 0, g = 0, b = 0;
    for (std::size_t i = 0; i < wood.rgba.size(); i += 4)
        r += wood.rgba[i], g += wood.rgba[i + 1], b += wood.rgba[i + 2];
    EXPECT_GT(r, g * 1.15);
    EXPECT_GT(g, b * 1.2);
}

} // namespace
} // namespace content
