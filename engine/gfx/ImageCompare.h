#pragma once
// Compares two pictures channel by channel, for render tests and the image diff tool.
#include "engine/gfx/Image.h"

#include <cstdint>
#include <string>

namespace engine {

struct ImageCompareOptions {
    int tolerance{0};                // a channel may differ by this much and still count as equal
    double maxDifferingPercent{0.0}; // share of differing pixels (0..100) still accepted
    bool makeDiff{false};            // fill ImageCompareResult::diff
};

struct ImageCompareResult {
    bool comparable{false}; // both pictures non-empty and of the same size
    std::string error;      // why not, when not comparable
    std::int64_t pixelsCompared{0};
    std::int64_t pixelsDiffering{0}; // pixels where some channel differs by more than the tolerance
    int maxChannelDifference{0};     // 0..255 over every channel of every pixel
    double meanDifference{0.0};      // mean absolute channel difference, 0..255
    bool withinLimits{false};        // comparable and differing share <= maxDifferingPercent
    Image diff;                      // differing pixels red (brighter = larger), the rest a dim grey of A

    [[nodiscard]] double DifferingPercent() const {
        return pixelsCompared > 0 ? 100.0 * double(pixelsDiffering) / double(pixelsCompared) : 0.0;
    }
    [[nodiscard]] std::string Summary() const; // the one-line report the diff tool prints
};

[[nodiscard]] ImageCompareResult CompareImages(const Image& a, const Image& b, const ImageCompareOptions& options = {});

} // namespace engine
