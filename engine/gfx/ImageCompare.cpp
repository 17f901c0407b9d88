/*
 * Compares two images channel by channel and gathers statistics, a verdict and, on request, a
 * difference picture. Inputs that cannot be compared return early with comparable unset and the
 * reason in error, which Summary then prints instead of the figures.
 */
#include "engine/gfx/ImageCompare.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

std::string ImageCompareResult::Summary() const {
    if (!comparable) return fmt::format("not comparable: {}", error);
    return fmt::format("{} pixels compared, {} differing ({:.3f}%), max channel difference {}, mean difference {:.3f}",
                       pixelsCompared, pixelsDiffering, DifferingPercent(), maxChannelDifference, meanDifference);
}

ImageCompareResult CompareImages(const Image& a, const Image& b, const ImageCompareOptions& options) {
    ImageCompareResult result;
    const auto expectedBytes = [](const Image& image) {
        return std::size_t(image.width) * std::size_t(image.height) * 4;
    };
    if (a.Empty() || b.Empty()) {
        result.error = "an image is empty";
        return result;
    }
    if (a.width != b.width || a.height != b.height) {
        result.error = fmt::format("sizes differ: {}x{} and {}x{}", a.width, a.height, b.width, b.height);
        return result;
    }
    // Image's fields can be changed separately, so this check is what keeps the p * 4 indexing
    // below in bounds.
    if (a.rgba.size() != expectedBytes(a) || b.rgba.size() != expectedBytes(b)) {
        result.error = "pixel data does not match the image size";
        return result;
    }
    result.comparable = true;
    result.pixelsCompared = std::int64_t(a.width) * a.height;
    if (options.makeDiff) result.diff = Image(a.width, a.height);
    std::int64_t sum = 0;
    for (std::size_t p = 0; p < std::size_t(result.pixelsCompared); ++p) {
        const std::uint8_t* pa = &a.rgba[p * 4];
        const std::uint8_t* pb = &b.rgba[p * 4];
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            const int d = std::abs(int(pa[c]) - int(pb[c]));
            worst = std::max(worst, d);
            sum += d;
        }
        result.maxChannelDifference = std::max(result.maxChannelDifference, worst);
        // The worst of the four channels decides, alpha included, and a difference equal to the
        // tolerance still passes.
        const bool differs = worst > options.tolerance;
        if (differs) ++result.pixelsDiffering;
        if (options.makeDiff) {
            std::uint8_t* out = &result.diff.rgba[p * 4];
            if (differs) {
                // Starting at 128 makes even a difference of 1 plainly red; from 127 up it stays
                // at 255.
                out[0] = std::uint8_t(std::min(255, 128 + worst)), out[1] = 0, out[2] = 0;
            } else {
                // The average of red, green and blue at a quarter brightness: 240 in each gives
                // 60. It cannot pass 63, so matching areas stay darker than any red.
                const auto grey = std::uint8_t((int(pa[0]) + pa[1] + pa[2]) / 12);
                out[0] = out[1] = out[2] = grey;
            }
            out[3] = 255;
        }
    }
    // Averaged over channels, not pixels: one channel off by 8 in a 2x2 image gives 8 / 16 = 0.5.
    // Empty images were refused above, so the divisor is not zero.
    result.meanDifference = double(sum) / double(result.pixelsCompared * 4);
    result.withinLimits = result.DifferingPercent() <= options.maxDifferingPercent;
    return result;
}

} // namespace engine
