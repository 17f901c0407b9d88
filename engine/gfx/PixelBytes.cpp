/*
 * Hands out and takes back raw pixel memory, choosing between heap and mapped pages by the byte
 * count alone.
 */
#include "engine/gfx/PixelBytes.h"

#include <new>
#include <sys/mman.h>

namespace engine::detail {

void* AllocatePixels(std::size_t bytes) {
    if (bytes < PixelAllocator<std::uint8_t>::MAPPED_FROM) return ::operator new(bytes);
    void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pixels == MAP_FAILED) throw std::bad_alloc();
    return pixels;
}

// The count must be the one passed to AllocatePixels, since nothing else records which way the
// block was obtained.
void FreePixels(void* pixels, std::size_t bytes) noexcept {
    if (!pixels) return;
    if (bytes < PixelAllocator<std::uint8_t>::MAPPED_FROM)
        ::operator delete(pixels);
    else
        munmap(pixels, bytes);
}

} // namespace engine::detail
