/*
 * Reads PNG files into RGBA8 images and writes images back as PNG, through stb. A load first asks
 * the prefetch for a finished decode and otherwise decodes on the calling thread. The prefetch's
 * worker runs the same decode function, so that function hands failures back in its result and
 * leaves the logging to the load.
 */
#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/ImagePrefetch.h"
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
#include <utility>
#include <vector>

namespace engine {

DecodedPng DecodePng(const std::string& path) {
    DecodedPng decoded;
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver four channels whatever the file holds, so a 2 x 3 picture
    // fills 24 bytes, the amount the copy below expects.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        decoded.error = stbi_failure_reason() ? stbi_failure_reason() : "unknown"; // kept per thread by stb
        return decoded;
    }
    Image image(w, h);
    std::memcpy(image.rgba.data(), data, image.rgba.size());
    stbi_image_free(data);
    decoded.image = std::move(image);
    return decoded;
}

std::optional<Image> LoadPng(const std::string& path) {
    std::optional<DecodedPng> prefetched = ImagePrefetch::Take(path);
    // Noted before the decode, so a prefetch started meanwhile skips this path. A taken file was
    // already marked when it was queued.
    if (!prefetched) ImagePrefetch::NoteRead(path);
    DecodedPng decoded = prefetched ? std::move(*prefetched) : DecodePng(path);
    if (!decoded.image) Log::Warning("cannot read picture {}: {}", path, decoded.error);
    return std::move(decoded.image);
}

std::optional<Image> ReadPngSize(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) return std::nullopt;
    // Only the sides are filled in; the pixels are not decoded, so callers must not read them.
    Image size;
    size.width = w;
    size.height = h;
    return size;
}

bool SavePng(const Image& image, const std::string& path) {
    if (image.Empty()) return false;
    // Encoded in memory and written by a checked writer: stb's own file writer ignores failed writes.
    std::vector<std::uint8_t> png;
    // Has no captures because stb takes a plain function pointer; the vector travels through the
    // context argument.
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
