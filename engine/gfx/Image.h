#pragma once
// An RGBA8 picture in memory, rows from the top down. Generated textures, screenshots and render-test
// frames all travel as Images.
#include "engine/gfx/PixelBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width{0};
    int height{0};
    PixelBytes rgba; // width * height * 4 bytes, row 0 is the top row

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4, 0) {}

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] std::uint8_t* Pixel(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
    [[nodiscard]] const std::uint8_t* Pixel(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
    void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        std::uint8_t* p = Pixel(x, y);
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
};

// PNG files through stb. Loading returns nothing (and logs) when the file is missing or not a picture.
[[nodiscard]] std::optional<Image> LoadPng(const std::string& path);
// The size a PNG file's header gives, without decoding its pixels; nothing (and no warning) when the file
// is missing or its header is not a picture's.
[[nodiscard]] std::optional<Image> ReadPngSize(const std::string& path);
// False, with one warning giving the reason, unless every byte reached the file and it closed cleanly; a
// part-written file is removed (see FileWrite.h).
[[nodiscard]] bool SavePng(const Image& image, const std::string& path);

} // namespace engine
