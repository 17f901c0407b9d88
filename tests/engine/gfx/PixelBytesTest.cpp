// Pixel memory: blocks on either side of the size that is mapped apart hold, copy, grow and compare like
// any vector's, and a picture's bytes survive every move between them.
#include "engine/gfx/PixelBytes.h"
#include "engine/gfx/Image.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PixelBytes, BlocksOnBothSidesOfTheMappedSizeHoldCopyAndGrowTheirBytes) {
    constexpr std::size_t MAPPED = PixelAllocator<std::uint8_t>::MAPPED_FROM;
    for (const std::size_t size : {std::size_t(1), MAPPED - 1, MAPPED, 3 * MAPPED + 5}) {
        PixelBytes bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = std::uint8_t(i * 31 + 7);
        const PixelBytes copy = bytes;
        EXPECT_EQ(copy, bytes) << size;
        bytes.resize(size * 2 + MAPPED, 9); // from the heap to pages of its own, or to larger pages
        EXPECT_TRUE(std::equal(copy.begin(), copy.end(), bytes.begin())) << size;
        EXPECT_EQ(bytes.back(), 9) << size;
        PixelBytes().swap(bytes);
        EXPECT_EQ(bytes.capacity(), 0u) << size;
    }
}

TEST(PixelBytes, APictureMovedOrCopiedKeepsItsPixels) {
    Image picture(300, 200); // mapped: 240,000 bytes
    picture.Set(299, 199, 1, 2, 3, 4);
    Image copy = picture;
    const Image moved = std::move(picture);
    EXPECT_EQ(moved.rgba, copy.rgba);
    EXPECT_EQ(moved.Pixel(299, 199)[3], 4);
    copy = Image(2, 2); // the mapped block is given back, a heap one taken
    EXPECT_EQ(copy.rgba.size(), 16u);
}

} // namespace
} // namespace engine
