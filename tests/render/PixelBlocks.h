#pragma once
// Reading a frame as the pixelation pass's grid of blocks: whether a block is one flat colour. Shared by the
// render tests that check the 144-row image.
#include "engine/gfx/Image.h"

#include <cstdint>
#include <cstdlib>

namespace testing_support {

// Every colour channel of a and b within `tolerance` of each other.
inline bool NearColour(const std::uint8_t* a, const std::uint8_t* b, int tolerance) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > tolerance) return false;
    return true;
}

// Block (bx, by) of `block` x `block` pixels, counted from the image's top left, is one colour.
inline bool BlockUniform(const engine::Image& frame, int bx, int by, int block, int tolerance) {
    const std::uint8_t* first = frame.Pixel(bx * block, by * block);
    for (int y = by * block; y < (by + 1) * block; ++y)
        for (int x = bx * block; x < (bx + 1) * block; ++x)
            if (!NearColour(frame.Pixel(x, y), first, tolerance)) return false;
    return true;
}

} // namespace testing_support
