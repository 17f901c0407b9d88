#include "content/textures/Procedural.h"

#include <gtest/gtest.h>

#include <cmath>

namespace content {
namespace {

using engine::Vector2;

TEST(Noise, IsDeterministicBoundedAndPeriodic) {
    const Noise noise(42), other(43);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const float x = float(i) * 0.37f, y = float(i) * 0.61f - 20.0f;
        const float value = noise.Value(x, y), gradient = noise.Gradient(x, y), fbm = noise.Fbm(x, y, 5);
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        EXPECT_GE(gradient, -1.0f);
        EXPECT_LE(gradient, 1.0f);
        EXPECT_GE(fbm, -1.0f);
        EXPECT_LE(fbm, 1.0f);
        EXPECT_EQ(gradient, Noise(42).Gradient(x, y));
        differs = differs || gradient != other.Gradient(x, y);
        // With a period of 4 x 3 cells, shifting by whole periods gives the same value.
        EXPECT_NEAR(noise.Gradient(x, y, 4, 3), noise.Gradient(x + 8.0f, y - 3.0f, 4, 3), 1e-4f);
        EXPECT_NEAR(noise.Fbm(x, y, 4, 4, 3), noise.Fbm(x + 4.0f, y + 6.0f, 4, 4, 3), 1e-4f);
        EXPECT_NEAR(noise.Value(x, y, 5, 5), noise.Value(x - 5.0f, y + 5.0f, 5, 5), 1e-4f);
    }
    EXPECT_TRUE(differs);
}

// Every generated picture is drawn with these: a changed formula changes pictures the players know. The two
// hashes are different formulas, each kept for the pictures made with it.
TEST(Procedural, TheTwoHashesKeepTheirOwnFormulas) {
    EXPECT_EQ(NestedHashUnit(7, 3, 4), 0x1.2477ep-2f);
    EXPECT_EQ(FlatHashUnit(7, 3, 4), 0x1.2ca154p-1f);
    EXPECT_EQ(FlatHashUnit(0x51u, 10, 20), 0x1.af908ep-1f);
    for (int i = 0; i < 64; ++i) {
        const float value = NestedHashUnit(99, i, -i);
        EXPECT_GE(value, 0.0f);
        EXPECT_LT(value, 1.0f);
    }
}

TEST(Procedural, DistancesAreNegativeInsideAndASegmentOfNoLengthIsAPoint) {
    EXPECT_FLOAT_EQ(SegmentDistance({3, 4}, {0, 0}, {0, 0}), 5.0f);
    EXPECT_FLOAT_EQ(SegmentDistance({1, 2}, {0, 0}, {4, 0}), 2.0f);
    EXPECT_FLOAT_EQ(SegmentDistance({-3, 4}, {0, 0}, {4, 0}), 5.0f); // past an end: to the end point
    const Vector2 centre(10, 10), half(4, 2);
    EXPECT_FLOAT_EQ(RoundedBoxDistance({10, 10}, centre, half, 0.5f), -2.0f);
    EXPECT_FLOAT_EQ(RoundedBoxDistance({17, 10}, centre, half, 0.5f), 3.0f);
    // Off a corner, the distance is to the rounding's arc, not to the square corner.
    EXPECT_NEAR(RoundedBoxDistance({15, 13}, centre, half, 1.0f), std::sqrt(8.0f) - 1.0f, 1e-5f);
}

} // namespace
} // namespace content
