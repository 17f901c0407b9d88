/*
 * Checks the comparison of two images: which pixels count as differing, whether their share stays
 * within the limits, and what is reported. Small images with known pixels make each figure
 * computable by hand. Input that cannot be compared must come back as an error, not as a match.
 */
#include "engine/gfx/ImageCompare.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

Image Filled(int w, int h, std::uint8_t v) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Set(x, y, v, v, v, 255);
    return image;
}

TEST(ImageCompare, ToleranceAndDifferingShareDecide) {
    const Image a = Filled(10, 10, 100);
    Image b = a;
    b.Set(3, 4, 103, 100, 100, 255); // one pixel, one channel off by 3
    b.Set(5, 5, 100, 90, 100, 255);  // one pixel, one channel off by 10
    // Both limits are inclusive: a tolerance of 3 hides the difference of 3, and 2 pixels of 100
    // pass at 2.0 percent but not at 1.5.
    const struct {
        std::string name;
        int tolerance;
        double maxPercent;
        std::int64_t differing;
        bool within;
    } cases[] = {
        {"exact, nothing allowed", 0, 0.0, 2, false},       {"tolerance hides the small one", 3, 0.0, 1, false},
        {"tolerance hides both", 10, 0.0, 0, true},         {"share allows two of a hundred", 0, 2.0, 2, true},
        {"share allows one of a hundred", 3, 1.0, 1, true}, {"share too small for two", 0, 1.5, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageCompareResult r = CompareImages(a, b, {c.tolerance, c.maxPercent});
        ASSERT_TRUE(r.comparable);
        EXPECT_EQ(r.pixelsCompared, 100);
        EXPECT_EQ(r.pixelsDiffering, c.differing);
        // The maximum and the mean ignore the tolerance, so they are the same in all six cases.
        EXPECT_EQ(r.maxChannelDifference, 10);
        // The differences 3 and 10 add up to 13, spread over 100 pixels of 4 channels each.
        EXPECT_DOUBLE_EQ(r.meanDifference, 13.0 / 400.0);
        EXPECT_EQ(r.withinLimits, c.within);
    }
    EXPECT_TRUE(CompareImages(a, a).withinLimits);
    const ImageCompareResult same = CompareImages(a, a);
    EXPECT_EQ(same.Summary(),
              "100 pixels compared, 0 differing (0.000%), max channel difference 0, mean difference 0.000");
}

TEST(ImageCompare, AlphaCountsAsAChannel) {
    const Image a = Filled(2, 2, 50);
    Image b = a;
    // Filled makes each pixel opaque, so clearing alpha gives the largest possible difference
    // while the colours stay equal.
    b.Pixel(1, 1)[3] = 0;
    const ImageCompareResult r = CompareImages(a, b);
    EXPECT_EQ(r.pixelsDiffering, 1);
    EXPECT_EQ(r.maxChannelDifference, 255);
}

TEST(ImageCompare, DiffMarksDifferingPixels) {
    const Image a = Filled(4, 4, 200);
    Image b = a;
    b.Set(2, 1, 0, 200, 200, 255);
    // The third option asks for the diff image, which has the size of the inputs and shows a
    // differing pixel with full red and no green.
    const ImageCompareResult r = CompareImages(a, b, {0, 0.0, true});
    ASSERT_EQ(r.diff.width, 4);
    ASSERT_EQ(r.diff.height, 4);
    EXPECT_EQ(r.diff.Pixel(2, 1)[0], 255);
    EXPECT_EQ(r.diff.Pixel(2, 1)[1], 0);
    EXPECT_EQ(r.diff.Pixel(0, 0)[0], r.diff.Pixel(0, 0)[1]); // unchanged pixels are grey
    EXPECT_LT(r.diff.Pixel(0, 0)[0], 100);                   // and dimmed
    EXPECT_TRUE(CompareImages(a, b).diff.Empty()) << "no diff unless asked";
}

TEST(ImageCompare, BadInputIsNotComparable) {
    const struct {
        std::string name;
        Image a, b;
        std::string error;
    } cases[] = {
        {"sizes differ", Filled(4, 4, 0), Filled(4, 5, 0), "sizes differ: 4x4 and 4x5"},
        {"first empty", Image(), Filled(1, 1, 0), "empty"},
        {"second empty", Filled(1, 1, 0), Image(), "empty"},
        {"pixels missing", Filled(2, 2, 0),
         [] {
             Image i = Filled(2, 2, 0);
             // A 2 x 2 image needs 2 * 2 * 4 = 16 bytes. Cutting it to 8 leaves width and height
             // as they were, so the sizes agree and only the check of the data itself can reject
             // it.
             i.rgba.resize(8);
             return i;
         }(),
         "pixel data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageCompareResult r = CompareImages(c.a, c.b);
        EXPECT_FALSE(r.comparable);
        // A caller that looks at withinLimits alone must not take a failed comparison for a match.
        EXPECT_FALSE(r.withinLimits);
        // The expected text is only a part of the message, so the wording around it may change
        // freely.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_NE(r.Summary().find("not comparable"), std::string::npos);
    }
}

} // namespace
} // namespace engine
