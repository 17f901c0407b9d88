#include "engine/gfx/Texture.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/ImagePrefetch.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace engine {

Texture::Texture(Image image, FilterMode filter, std::string name)
    : _image(std::move(image)), _name(std::move(name)), _filter(filter) {}

std::shared_ptr<Texture> Texture::FromImage(Image image, FilterMode filter, std::string name) {
    if (image.Empty()) {
        Log::Warning("texture '{}' made from an empty picture; drawing it as the missing-texture checker", name);
        return MakeFallback(std::move(name));
    }
    return std::make_shared<Texture>(std::move(image), filter, std::move(name));
}

std::shared_ptr<Texture> Texture::Load(std::string_view path, FilterMode filter) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        Log::Warning("texture '{}' cannot be loaded without an engine; drawing the missing-texture checker", path);
        return MakeFallback(std::string(path));
    }
    return Load(engine->GetResources(), path, filter);
}

std::shared_ptr<Texture> Texture::Load(const Resources& resources, std::string_view path, FilterMode filter) {
    // Keyed by the resource root too: two engines with different data directories never share.
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    const std::string key =
        resources.Root().string() + '\n' + std::string(path) + (filter == FilterMode::Point ? "#p" : "#l");
    if (auto it = cache.find(key); it != cache.end())
        if (auto alive = it->second.lock()) return alive;

    static constexpr std::array<std::string_view, 1> PNG = {".png"};
    const ResourceLocation where = resources.Locate(path, PNG);
    if (where.status != ResourceStatus::Found) {
        Log::Warning("texture '{}' not loaded ({}); drawing the missing-texture checker", path, where.reason);
        return MakeFallback(std::string(path));
    }
    // Under an engine the picture's size is read alone: its pixels are read from the file (or taken from
    // the prefetch) the first time something asks for them, as after a release, which in a run that draws
    // is the renderer's upload, and in one that draws nothing may be never. Pictures loaded with a scene are
    // so not all held at once until they are first drawn.
    const bool later = Engine::TryCurrent() != nullptr;
    std::optional<Image> image =
        later ? ReadPngSize(where.file.string()) : LoadPng(where.file.string()); // LoadPng logs why
    if (!image) {
        Log::Warning("texture '{}' is not a readable picture; drawing the missing-texture checker", path);
        return MakeFallback(std::string(path));
    }
    auto texture = std::make_shared<Texture>(std::move(*image), filter, std::string(path));
    texture->_file = where.file.string();
    texture->_released = later;
    cache[key] = texture;
    return texture;
}

Image Texture::FallbackImage() {
    Image image(FALLBACK_SIZE, FALLBACK_SIZE);
    for (int y = 0; y < FALLBACK_SIZE; ++y)
        for (int x = 0; x < FALLBACK_SIZE; ++x) {
            const bool magenta = ((x / FALLBACK_CELL) + (y / FALLBACK_CELL)) % 2 == 0;
            image.Set(x, y, magenta ? 255 : 0, 0, magenta ? 255 : 0, 255);
        }
    return image;
}

std::shared_ptr<Texture> Texture::MakeFallback(std::string name) {
    auto texture = std::make_shared<Texture>(FallbackImage(), FilterMode::Point, std::move(name));
    texture->_fallback = true;
    texture->_wrap = WrapMode::Repeat;
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        Image image(1, 1);
        image.Set(0, 0, 255, 255, 255, 255);
        return std::make_shared<Texture>(std::move(image), FilterMode::Point, "white");
    }();
    return white;
}

const Image& Texture::GetImage() const {
    if (_released) {
        _released = false;
        std::optional<Image> image = LoadPng(_file); // logs why when it fails
        if (!image || image->width != _image.width || image->height != _image.height) {
            Log::Warning("texture '{}' could not be read again from {}; drawing the missing-texture checker", _name,
                         _file);
            image = FallbackImage();
        }
        _image = std::move(*image);
    }
    return _image;
}

std::vector<Image> Texture::TakePreparedLevels(int first) const {
    if (!_released || _file.empty() || first < 0 || first > MAX_LEVEL) return {};
    std::vector<Image> levels = ImagePrefetch::TakeLevels(_file, first);
    // A file changed since its size was read is read again whole, and then checked as any other.
    if (levels.empty() || levels.front().width != std::max(1, _image.width >> first) ||
        levels.front().height != std::max(1, _image.height >> first))
        return {};
    return levels;
}

void Texture::ReleaseImage() const {
    if (_file.empty() || _released || _fallback) return;
    PixelBytes().swap(_image.rgba); // the memory itself goes back (`rgba = {}` would keep it); the size stays
    _released = true;
}

void Texture::SetImage(Image image) {
    _image = std::move(image);
    _released = false;
    _file.clear(); // the file no longer holds this picture
    ++_version;
}

Image& Texture::EditImage() {
    (void)GetImage();
    _file.clear();
    ++_version;
    return _image;
}

void Texture::SetFilter(FilterMode filter) {
    if (_filter == filter) return;
    _filter = filter;
    ++_version;
}

void Texture::SetWrap(WrapMode wrap) {
    if (_wrap == wrap) return;
    _wrap = wrap;
    ++_version;
}

} // namespace engine
