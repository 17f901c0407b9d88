#pragma once
// The memory of a picture's pixels. A picture of some size (a decoded card face, a texture's mip level) is
// placed in pages of its own, mapped for it, rather than in the heap: freed, it goes back to the system at
// once. Heap memory freed in the middle of the heap, or in a worker thread's arena, stays with the process,
// so pictures decoded ahead and let go once the GPU holds them would keep their memory for the whole run.
// Smaller pictures come from the heap as usual.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

namespace detail {
[[nodiscard]] void* AllocatePixels(std::size_t bytes);
void FreePixels(void* pixels, std::size_t bytes) noexcept;
} // namespace detail

template <class T> struct PixelAllocator {
    using value_type = T;
    static constexpr std::size_t MAPPED_FROM = 64 * 1024; // bytes; smaller blocks come from the heap

    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}

    [[nodiscard]] T* allocate(std::size_t n) { return static_cast<T*>(detail::AllocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { detail::FreePixels(p, n * sizeof(T)); }
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

using PixelBytes = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

} // namespace engine
