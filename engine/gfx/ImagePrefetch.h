#pragma once
// Decodes PNG files on worker threads before their loaders ask for them, so that a scene's pictures are
// decoded side by side while the main thread builds the rest of it. LoadPng takes a prefetched file's
// picture (waiting for it if its worker is still at it) instead of decoding the file again; what a loader
// sees is the same either way, a file that does not decode included: LoadPng logs its reason and returns
// nothing. Each file is prefetched at most once per run and not at all once LoadPng has read it, so a
// picture that its loader keeps is never decoded twice. Thread-safe.
#include "engine/gfx/Image.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What decoding one file gave: the picture, or why there is none. A file prefetched as its coarse levels
// holds those instead of the picture (see ImagePrefetch::Start).
struct DecodedPng {
    std::optional<Image> image;
    std::string error;         // stb's reason when `image` is empty
    std::vector<Image> levels; // the mipmap levels from `firstLevel` on, for a coarse prefetch
    int firstLevel{0};
};

// Decodes a PNG file to RGBA8 on the calling thread, without logging.
[[nodiscard]] DecodedPng DecodePng(const std::string& path);

class ImagePrefetch final {
public:
    // Decoding threads at most. One is enough: a loader decodes any file the worker has not reached yet
    // itself, so two decode side by side, and each further thread would keep a malloc arena of its own
    // (four threads kept a megabyte more than one in a headless match) for no earlier first frame.
    static constexpr int MAX_WORKERS = 1;
    // Decoded pictures not taken yet, in bytes, past which the worker waits for a loader to take one: a
    // scene's pictures are drawn some frames after they are queued (a deck's faces when it is dealt), and
    // every one decoded ahead is held until then. A loader decodes a file the worker has not reached itself.
    static constexpr std::size_t MAX_AHEAD_BYTES = std::size_t(6) << 20;

    // What the worker keeps of a file: the picture, or only its coarse mipmap levels (from the last one
    // whose sides are the picture's halved exactly, see ExactHalvings), for a texture whose levels come on
    // demand and which is mostly drawn small (a card face at the block grid holds 30 KB of 473).
    enum class Keep : std::uint8_t { Picture, CoarseLevels };

    // Queues these files (paths as the loaders will give them, e.g. a ResourceLocation's file); those
    // prefetched or read before are left out.
    static void Start(const std::vector<std::filesystem::path>& files, Keep keep = Keep::Picture);
    // The picture of a prefetched file, which leaves the prefetch; nothing when the file was not queued,
    // or was queued for its coarse levels (which stay for TakeLevels). A file still waiting for a worker
    // is decoded here at once.
    [[nodiscard]] static std::optional<DecodedPng> Take(const std::string& path);
    // The mipmap levels from `firstLevel` on of a file queued for its coarse levels, which leaves the
    // prefetch (decoded here at once if no worker has reached it); empty when it was not queued so, when
    // its levels begin at a coarser one than `firstLevel`, or when the file did not decode (its loader
    // then reads it and reports why).
    [[nodiscard]] static std::vector<Image> TakeLevels(const std::string& path, int firstLevel);
    // Marks a file as read by a loader, so that it is not prefetched afterwards.
    static void NoteRead(const std::string& path);
    // Files prefetched and not taken yet (decoded or still waiting).
    [[nodiscard]] static int Pending();
    // The pixels of the pictures decoded and not taken yet, in bytes.
    [[nodiscard]] static std::size_t HeldBytes();
};

} // namespace engine
