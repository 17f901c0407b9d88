#pragma once
// A picture the renderer samples: a CPU Image plus the slot of its GL texture. The Image is kept (tests and
// the null backend read it), except that a texture loaded from a file lets it go once a renderer has
// uploaded it and reads the file again if it is asked for; loaded under an engine, such a texture reads
// only the file's size until its pixels are first asked for (the upload, or never in a run that draws
// nothing), so that a scene's pictures are not all held decoded until they are first drawn. Loaded by resource
// path ("Textures/Wood" under <data>/Resources/) or made from an Image. A texture that cannot be loaded logs one
// warning naming it and comes back as the magenta checker fallback (IsFallback() says so), so a missing file shows on
// screen instead of crashing.
#include "engine/gfx/GpuSlot.h"
#include "engine/gfx/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;
class TextureArray;

enum class FilterMode : std::uint8_t { Point, Linear }; // nearest texel, or bilinear (with mipmaps)
enum class WrapMode : std::uint8_t { Clamp, Repeat };

class Texture final {
public:
    static constexpr int FALLBACK_SIZE = 16; // texels a side of the magenta checker
    static constexpr int FALLBACK_CELL = 8;  // texels a side of one checker cell
    static constexpr int MAX_LEVEL = 31;     // beyond the coarsest mipmap level of any picture

    Texture() = default;
    explicit Texture(Image image, FilterMode filter = FilterMode::Linear, std::string name = {});

    [[nodiscard]] static std::shared_ptr<Texture> FromImage(Image image, FilterMode filter = FilterMode::Linear,
                                                            std::string name = {});
    // Through the current engine's Resources. Textures loaded with the same path and filter are shared
    // while any user holds them.
    [[nodiscard]] static std::shared_ptr<Texture> Load(std::string_view path, FilterMode filter = FilterMode::Linear);
    [[nodiscard]] static std::shared_ptr<Texture> Load(const Resources& resources, std::string_view path,
                                                       FilterMode filter = FilterMode::Linear);
    // The magenta and black checker drawn where a texture is missing (a fresh copy each call).
    [[nodiscard]] static std::shared_ptr<Texture> MakeFallback(std::string name = "missing");
    [[nodiscard]] static Image FallbackImage();
    // A 1x1 white texture: what an untextured material or sprite samples.
    [[nodiscard]] static const std::shared_ptr<Texture>& White();

    [[nodiscard]] const Image& GetImage() const; // read from the file again after ReleaseImage
    void SetImage(Image image);                  // replaces the picture; re-uploaded before the next draw
    [[nodiscard]] Image& EditImage();            // for in-place changes; marks the texture changed
    [[nodiscard]] int Width() const { return _image.width; }
    [[nodiscard]] int Height() const { return _image.height; }
    // Drops the pixels of a texture loaded from a file (its size stays), for a renderer that holds them
    // now; nothing for any other texture, whose picture exists nowhere else.
    void ReleaseImage() const;
    [[nodiscard]] bool ImageReleased() const { return _released; }
    // The mipmap levels from `first` on that the image prefetch made ahead from this texture's file (see
    // ImagePrefetch::Keep::CoarseLevels), which leave the prefetch: what a renderer uploads of a texture
    // whose levels come on demand, without the whole picture. Empty when there are none (or they do not
    // fit the picture's size), or while the picture is in memory.
    [[nodiscard]] std::vector<Image> TakePreparedLevels(int first) const;
    [[nodiscard]] std::size_t HeldBytes() const { return _image.rgba.capacity(); } // pixel memory held now
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] bool IsFallback() const { return _fallback; }

    [[nodiscard]] FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode filter);
    [[nodiscard]] WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode wrap);
    // For a picture drawn only by sprites (the card faces): the renderer holds only the mipmap levels the
    // draws so far can sample, from the footprint of each quad on its target, and uploads the finer ones
    // the first time a draw comes close enough to need them. Width and Height stay the picture's.
    [[nodiscard]] bool LevelsOnDemand() const { return _levelsOnDemand; }
    void SetLevelsOnDemand(bool onDemand) { _levelsOnDemand = onDemand; }

    // The array this texture is a layer of (TextureArray::Add), and its layer there; null and -1 when none.
    // A copy of a texture belongs to none; a texture assigned another's picture stays in its own.
    [[nodiscard]] const TextureArray* Array() const { return _membership.array.get(); }
    [[nodiscard]] int Layer() const { return _membership.layer; }

    [[nodiscard]] std::uint64_t Version() const { return _version; } // moves on with every change
    [[nodiscard]] GpuSlot& Gpu() const { return _gpu; }              // the renderer's

private:
    friend class TextureArray;
    void JoinArray(std::shared_ptr<const TextureArray> array, int layer) {
        _membership.array = std::move(array);
        _membership.layer = layer;
    }
    struct Membership {
        std::shared_ptr<const TextureArray> array;
        int layer{-1};
        Membership() = default;
        // A layer holds one texture: a copy joins no array, a texture assigned to stays where it is.
        Membership(const Membership&) {}
        Membership& operator=(const Membership&) { return *this; }
    };

    mutable Image _image;
    mutable bool _released{false}; // _image holds the size alone; the pixels are in _file
    std::string _file;             // the file a loaded texture was read from; empty for any other
    std::string _name;
    FilterMode _filter{FilterMode::Linear};
    WrapMode _wrap{WrapMode::Clamp};
    bool _fallback{false};
    bool _levelsOnDemand{false}; // see LevelsOnDemand
    std::uint64_t _version{1};
    mutable GpuSlot _gpu;
    Membership _membership;
};

} // namespace engine
