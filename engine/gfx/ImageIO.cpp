#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/platform/FileWrite.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstring>
#include <vector>

namespace engine {

std::optional<Image> LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Warning("cannot read picture {}: {}", path, stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return std::nullopt;
    }
    Image image(w, h);
    std::memcpy(image.rgba.data(), data, image.rgba.size());
    stbi_image_free(data);
    return image;
}

bool SavePng(const Image& image, const std::string& path) {
    if (image.Empty()) return false;
    // Encoded in memory and written by a checked writer: stb's own file writer ignores failed writes.
    std::vector<std::uint8_t> png;
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Warning("cannot write picture {}: it could not be encoded", path);
        return false;
    }
    const std::string error = WriteWholeFile(path, png);
    if (!error.empty()) Log::Warning("cannot write picture {}: {}", path, error);
    return error.empty();
}

} // namespace engine
