#include "engine/gfx/MipChain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Where a destination texel's centre falls among the source texels: the first of the two it blends and
// the weight of the second, rounded to 1/256 as the software driver's 8-bit filter takes it (with this
// and the rounding below, its chains are matched byte for byte at the game's sizes).
struct Tap {
    int first{0};
    int second{0};
    int weight{0}; // 0 to 256
};

std::vector<Tap> Taps(int source, int destination) {
    std::vector<Tap> taps(static_cast<std::size_t>(destination));
    const double scale = double(source) / double(destination);
    for (int i = 0; i < destination; ++i) {
        const double centre = (i + 0.5) * scale - 0.5;
        const int fixed = int(std::lround(centre * 256.0));
        const int whole = fixed >> 8;
        taps[std::size_t(i)] = {std::clamp(whole, 0, source - 1), std::clamp(whole + 1, 0, source - 1), fixed & 255};
    }
    return taps;
}

// a + (b - a) * w / 256, rounded to the nearest (halves upwards).
int Lerp(int a, int b, int w) {
    return a + (((b - a) * w + 128) >> 8);
}

} // namespace

Image HalveImage(const Image& source) {
    if (source.Empty()) return {};
    Image out(std::max(1, source.width / 2), std::max(1, source.height / 2));
    const std::vector<Tap> xs = Taps(source.width, out.width);
    const std::vector<Tap> ys = Taps(source.height, out.height);
    for (int y = 0; y < out.height; ++y) {
        const Tap& ty = ys[std::size_t(y)];
        for (int x = 0; x < out.width; ++x) {
            const Tap& tx = xs[std::size_t(x)];
            const std::uint8_t* a = source.Pixel(tx.first, ty.first);
            const std::uint8_t* b = source.Pixel(tx.second, ty.first);
            const std::uint8_t* c = source.Pixel(tx.first, ty.second);
            const std::uint8_t* d = source.Pixel(tx.second, ty.second);
            std::uint8_t* o = out.Pixel(x, y);
            for (int k = 0; k < 4; ++k)
                o[k] = std::uint8_t(Lerp(Lerp(a[k], b[k], tx.weight), Lerp(c[k], d[k], tx.weight), ty.weight));
        }
    }
    return out;
}

int MipLevelCount(int width, int height) {
    if (width < 1 || height < 1) return 0;
    int count = 1;
    for (int side = std::max(width, height); side > 1; side /= 2)
        ++count;
    return count;
}

int ExactHalvings(int width, int height) {
    const int count = MipLevelCount(width, height);
    int halvings = 0;
    while (halvings + 1 < count && width % (2 << halvings) == 0 && height % (2 << halvings) == 0)
        ++halvings;
    return halvings;
}

std::vector<Image> MakeMipLevels(const Image& base) {
    std::vector<Image> levels;
    const Image* above = &base;
    levels.reserve(32);
    while (!above->Empty() && (above->width > 1 || above->height > 1)) {
        levels.push_back(HalveImage(*above));
        above = &levels.back();
    }
    return levels;
}

} // namespace engine
