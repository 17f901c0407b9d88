#pragma once
// The smaller levels of a picture's mipmap chain, made on the CPU. A software GL driver builds a chain
// (glGenerateMipmap) by compiling blit shaders it cannot keep between runs, which cost more than the
// whole rest of the first frame; this makes the same levels with the same filter in a fraction of a
// millisecond, on any thread.
#include "engine/gfx/Image.h"

#include <vector>

namespace engine {

// Levels 1 to the last (1 x 1), each half the one before it (rounded down, at least 1), every texel the
// bilinear sample of the level above at its own centre, as the software driver's linear blit of the whole
// level gives it (a 2 x 2 block blended half and half where a side halves evenly). Empty for an empty or
// 1 x 1 picture.
[[nodiscard]] std::vector<Image> MakeMipLevels(const Image& base);

// How many levels a full chain of a picture this size has, itself included (1 for 1 x 1, 0 for empty).
[[nodiscard]] int MipLevelCount(int width, int height);

// How many times a picture this size halves exactly, its 1 x 1 level at most: the levels up to that one
// have the picture's own sides divided by a power of two (a side of 31 is not 252 / 8). A texture that
// holds only its coarser levels must begin at one of these, since the driver measures a footprint against
// the first level held.
[[nodiscard]] int ExactHalvings(int width, int height);

// One level from the one above it, by the rule above.
[[nodiscard]] Image HalveImage(const Image& source);

} // namespace engine
