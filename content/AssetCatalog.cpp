/*
 * Lists the generated files with a version and a writer for each, brings a data directory up to
 * date with that list, and serves the library pictures at run time. GenerateAll compares the
 * entries with a stamp file of versions and sizes, runs the writers of the stale ones on several
 * threads and saves the new stamps. LibraryImage and LibraryTexture prefer the generated PNG and
 * otherwise make the picture in memory. Both cache by data directory and name for the whole run;
 * LibraryImage locks its cache, LibraryTexture does not, so calls to the latter must not overlap.
 */
#include "content/AssetCatalog.h"

#include "content/meshes/Props.h"
#include "content/sounds/GameSounds.h"
#include "content/sounds/Wav.h"
#include "content/textures/CardArt.h"
#include "content/textures/GameIcon.h"
#include "content/textures/TextureLibrary.h"
#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/ImagePrefetch.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>

namespace content {
namespace {

namespace fs = std::filesystem;

// Compared whole with the first line of the stamp file, so changing it makes each entry stale.
constexpr const char* STAMP_HEADER = "durak-generated-assets 1";

// Captures just the function pointer, so building the catalog synthesises nothing: the signal is
// made when the writer runs, on whichever thread took the entry.
std::function<bool(const fs::path&)> Sound(Signal (*make)()) {
    return [make](const fs::path& file) { return WriteWav(file, ToWav(make())); };
}

// One sound in several takes, in one file (each take a region of it).
std::function<bool(const fs::path&)> Takes(std::vector<Signal> (*make)()) {
    return [make](const fs::path& file) { return WriteWav(file, TakesToWav(make())); };
}

// Relative to Resources/ and without an extension, as Locate takes it; the catalog adds both to
// name the file on disk.
std::string LibraryPath(const std::string& name) {
    return "Textures/" + name;
}

// Appends every card face (the 13 ranks of each suit, in every face style) and both backs, at the paths CardArt.h
// lists.
std::vector<AssetEntry> WithCards(std::vector<AssetEntry> entries) {
    using Vorlo::Root::Durak::CardTypes;
    using Vorlo::Root::Durak::MastTypes;
    for (const MastTypes suit : {MastTypes::HEART, MastTypes::DIAMOND, MastTypes::CLUB, MastTypes::SPADE}) {
        // Relies on the ranks from TWO to ACE having consecutive values.
        for (int r = int(CardTypes::TWO); r <= int(CardTypes::ACE); ++r) {
            const CardTypes rank = CardTypes(r);
            for (const CardFaceStyle style : CARD_FACE_STYLES)
                entries.push_back({"Resources/" + CardFaceResource(rank, suit, style) + ".png", CARD_ART_VERSION,
                                   [=](const fs::path& file) {
                                       // The writer runs long after these loops have ended, so it
                                       // holds its own copies of rank, suit and style.
                                       return engine::SavePng(MakeCardFace(rank, suit, style), file.string());
                                   }});
        }
    }
    for (int back = 0; back < CARD_BACK_COUNT; ++back)
        entries.push_back({"Resources/" + CardBackResource(back) + ".png", CARD_ART_VERSION,
                           [=](const fs::path& file) { return engine::SavePng(MakeCardBack(back), file.string()); }});
    return entries;
}

// Appends every picture of the texture library.
std::vector<AssetEntry> WithLibraryPictures(std::vector<AssetEntry> entries) {
    // The path comes from LibraryPath, which the loaders use as well, so a picture is written
    // where they look for it.
    for (const LibraryPicture& picture : LibraryPictures())
        entries.push_back(
            {"Resources/" + LibraryPath(picture.name) + ".png", picture.version,
             [make = picture.make](const fs::path& file) { return engine::SavePng(make(), file.string()); }});
    return entries;
}

// Appends the game's icon at every size the desktop asks for (GameIcon.h). It lies outside Resources/: the
// game never loads it; the install puts it in the desktop's icon theme.
std::vector<AssetEntry> WithIcons(std::vector<AssetEntry> entries) {
    for (const int size : GAME_ICON_SIZES)
        entries.push_back({GameIconPath(size), GAME_ICON_VERSION,
                           [=](const fs::path& file) { return engine::SavePng(MakeGameIcon(size), file.string()); }});
    return entries;
}

std::string SfxPath(const char* name) {
    return std::string("Resources/Audio/SFX/") + name + ".wav";
}

// What was recorded when an entry was last generated: its catalog version and the size in bytes of
// the file written.
struct Stamp {
    int version{0};
    std::uintmax_t size{0};
};

// A missing file gives an empty map, and a malformed line is skipped, so the entry it stood for is
// generated again.
std::map<std::string, Stamp> ReadStamps(const fs::path& file) {
    std::map<std::string, Stamp> stamps;
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line) || line != STAMP_HEADER) return stamps; // unknown format: regenerate all
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Stamp stamp;
        std::string path;
        // The path is read last, as the rest of the line, so it may contain spaces: after version
        // 2 and size 1024, "Resources/a b.wav" is kept whole.
        if (fields >> stamp.version >> stamp.size && std::getline(fields >> std::ws, path) && !path.empty())
            stamps[path] = stamp;
    }
    return stamps;
}

// Writes beside the old file and renames over it, so a failed write leaves the previous stamps in
// place.
bool WriteStamps(const fs::path& file, const std::map<std::string, Stamp>& stamps) {
    const fs::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << STAMP_HEADER << '\n';
        for (const auto& [path, stamp] : stamps)
            out << stamp.version << '\t' << stamp.size << '\t' << path << '\n';
        // Buffered output may fail only when flushed, so the stream is tested here, before the
        // rename can replace a good file. The block then closes it.
        if (!out.flush()) return false;
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    return !error;
}

// Compares version and size, not contents: with 2048 bytes stamped, a file of 2048 bytes is kept
// and one of 2047 is stale.
bool UpToDate(const fs::path& file, const AssetEntry& entry, const std::map<std::string, Stamp>& stamps) {
    const auto found = stamps.find(entry.path);
    if (found == stamps.end() || found->second.version != entry.version) return false;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    // A missing file sets the error instead of throwing and counts as stale, and so does an empty
    // file.
    return !error && size > 0 && size == found->second.size;
}

} // namespace

// The nested calls append from the inside out: sounds, library pictures, cards, icons. The list is
// built on the first call and does not change afterwards, so pointers to its entries stay valid.
const std::vector<AssetEntry>& AssetCatalog() {
    // Whoever changes what a generator produces raises its entry's version here, or built data directories
    // keep the old file. The music comes first: it takes longest, and the generators start in this order.
    static const std::vector<AssetEntry> catalog = WithIcons(WithCards(WithLibraryPictures({
        {std::string("Resources/Audio/BGM/") + MUSIC_BGM + ".wav", 2, Sound(MakeMusicLoop)},
        {SfxPath(SFX_EXPLOSION_NEAR), 2, Sound(MakeExplosionNearSound)},
        {SfxPath(SFX_EXPLOSION_FAR), 2, Sound(MakeExplosionFarSound)},
        {SfxPath(SFX_CARD), 2, Takes(MakeCardTakes)},
        {SfxPath(SFX_MEDICAMENTS), 1, Sound(MakeMedicamentsSound)},
        {SfxPath(SFX_KNIFE), 2, Sound(MakeKnifeSound)},
        {SfxPath(SFX_LAMP_ON), 2, Sound(MakeLampOnSound)},
        {SfxPath(SFX_LAMP_OFF), 2, Sound(MakeLampOffSound)},
    })));
    return catalog;
}

// Used twice: the catalog writes each picture to a PNG, and LibraryImage calls make when no PNG
// could be loaded. Callers look pictures up by name, so a renamed one must be renamed there too.
const std::vector<LibraryPicture>& LibraryPictures() {
    // Whoever changes a picture raises its version, as in the catalog above.
    static const std::vector<LibraryPicture> pictures = {
        {"wood", 1, [] { return MakeWoodTexture(512, 1); }},
        {"cloth", 1, [] { return MakeClothTexture(256, 2); }},
        {"canvas", 1, [] { return MakeCanvasTexture(256, 3); }},
        {"metal", 2, [] { return MakeMetalTexture(256, 4); }},
        {"noise", 1, [] { return MakeNoiseTexture(256, 5); }},
        {"earth", 1, [] { return MakeEarthTexture(256, 0xea27u); }},
        {"props", 1, [] { return MakePropAtlas(256, 0x9a05u); }},
        {"map", 1, [] { return MakeMapTexture(256, 192, 0x3a9u); }},
        {"lantern-glass", 1, [] { return MakeLanternGlassTexture(48, 60); }},
        {"lantern-glow", 1, [] { return MakeLanternGlowTexture(48, 60); }},
        {"shadow", 1, [] { return MakeShadowTexture(64); }},
    };
    return pictures;
}

// The reference stays valid for the run, because nothing is erased from the map and later
// insertions do not move its elements.
const engine::Image& LibraryImage(const engine::Resources& resources, const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, engine::Image> loaded; // by data directory and name
    // Held while a picture is decoded or made, so a second thread asking for the same one waits
    // and then finds it in the cache.
    const std::lock_guard lock(mutex);
    // The newline keeps the two parts apart: without it "/a" with "bc" and "/ab" with "c" would
    // share a key.
    const std::string key = resources.Root().string() + '\n' + name;
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    const auto& pictures = LibraryPictures();
    const auto entry =
        std::find_if(pictures.begin(), pictures.end(), [&](const LibraryPicture& p) { return p.name == name; });
    // An unknown name gives a shared empty image and is not cached, so the warning comes with each
    // such call.
    if (entry == pictures.end()) {
        engine::Log::Warning("no library picture named '{}'", name);
        static const engine::Image none;
        return none;
    }
    static constexpr std::array<std::string_view, 1> PNG = {".png"};
    const engine::ResourceLocation where = resources.Locate(LibraryPath(name), PNG);
    std::optional<engine::Image> image;
    if (where.status == engine::ResourceStatus::Found) image = engine::LoadPng(where.file.string());
    // A picture made because its file was absent or unreadable is cached like a loaded one, so the
    // file is not tried again in this run.
    return loaded.emplace(key, image ? std::move(*image) : entry->make()).first->second;
}

std::shared_ptr<engine::Texture> LibraryTexture(const engine::Resources& resources, const std::string& name) {
    // Kept for the run, as the pictures of the card faces are: every match's room draws them again, and a
    // texture dropped with one scene would be read, decoded and uploaded anew for the next.
    static std::map<std::string, std::shared_ptr<engine::Texture>> kept; // by data directory and name
    const std::string key = resources.Root().string() + '\n' + name;
    if (const auto it = kept.find(key); it != kept.end()) return it->second;
    static constexpr std::array<std::string_view, 1> PNG = {".png"};
    std::shared_ptr<engine::Texture> texture;
    if (resources.Locate(LibraryPath(name), PNG).status == engine::ResourceStatus::Found)
        texture = engine::Texture::Load(resources, LibraryPath(name));
    // A null or fallback texture is turned down here, so a file that fails to load still ends in
    // the real picture.
    if (!texture || texture->IsFallback())
        texture = engine::Texture::FromImage(LibraryImage(resources, name), engine::FilterMode::Linear, name);
    return kept.emplace(key, texture).first->second;
}

// Names without a file are left out silently, since LibraryImage makes those pictures itself.
void PrefetchLibraryImages(const engine::Resources& resources, std::span<const std::string_view> names) {
    static constexpr std::array<std::string_view, 1> PNG = {".png"};
    std::vector<fs::path> files;
    for (std::string_view name : names)
        if (const engine::ResourceLocation where = resources.Locate(LibraryPath(std::string(name)), PNG);
            where.status == engine::ResourceStatus::Found)
            files.push_back(where.file);
    engine::ImagePrefetch::Start(files);
}

GenerateReport GenerateAll(const fs::path& dataDir, bool force) {
    return GenerateAll(dataDir, AssetCatalog(), force);
}

// Works on whatever catalog it is given. When the stamps are saved, those of paths outside that
// catalog are gone, so after a call with part of the full catalog the next full call generates the
// rest again.
GenerateReport GenerateAll(const fs::path& dataDir, const std::vector<AssetEntry>& catalog, bool force) {
    const auto started = std::chrono::steady_clock::now();
    GenerateReport report;
    const fs::path stampFile = dataDir / ASSET_STAMP_FILE;
    // With force there are no stamps to match, so no entry passes UpToDate.
    std::map<std::string, Stamp> stamps = force ? std::map<std::string, Stamp>() : ReadStamps(stampFile);

    std::vector<const AssetEntry*> pending;
    for (const AssetEntry& entry : catalog) {
        if (UpToDate(dataDir / entry.path, entry, stamps))
            ++report.upToDate;
        else
            pending.push_back(&entry);
    }

    std::mutex mutex; // guards stamps and report while workers finish entries
    // Each index is handed out once: with 3 entries and 2 threads, one may take 0 and 2 and the
    // other 1, and each stops on drawing an index of 3 or more.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < pending.size(); i = next++) {
            const AssetEntry& entry = *pending[i];
            const fs::path target = dataDir / entry.path;
            // The writer works under a temporary name, so the final name never holds a
            // half-written file.
            const fs::path temporary = target.string() + ".tmp";
            bool ok = false;
            std::uintmax_t size = 0;
            // An exception leaving a thread's function would end the process; caught here, it
            // fails this entry alone.
            try {
                fs::create_directories(target.parent_path());
                ok = entry.write(temporary);
                if (ok) {
                    fs::rename(temporary, target);
                    size = fs::file_size(target);
                    // An empty file is a failure here because UpToDate would reject it on the next
                    // run.
                    ok = size > 0;
                }
            } catch (const std::exception& e) {
                engine::Log::Warning("cannot generate {}: {}", entry.path, e.what());
                ok = false;
            }
            std::error_code ignored;
            // This stands outside the try block, so it uses the form that reports errors without
            // throwing.
            if (!ok) fs::remove(temporary, ignored);
            // Taken after the slow part, so workers generate in parallel and queue only for the
            // bookkeeping.
            const std::lock_guard lock(mutex);
            if (ok) {
                stamps[entry.path] = {entry.version, size};
                ++report.generated;
            } else {
                // Without its stamp the entry is tried again next time, even if an older file is
                // still in place.
                stamps.erase(entry.path);
                report.failures.push_back(entry.path);
            }
        }
    };
    // hardware_concurrency may return 0, hence the lower bound of 1. On 8 hardware threads, 3
    // pending entries get 3 threads and 20 get 8.
    const std::size_t threads =
        std::min<std::size_t>(pending.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread is a worker too: for 8 threads, 7 are started.
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(work);
    if (!pending.empty()) work();
    // After the joins a single thread uses stamps and report again, so the code below needs no
    // lock.
    for (std::thread& worker : workers)
        worker.join();

    // Entries no longer in the catalog drop out of the stamp file.
    std::erase_if(stamps, [&](const auto& item) {
        return std::none_of(catalog.begin(), catalog.end(), [&](const AssetEntry& e) { return e.path == item.first; });
    });
    if (!pending.empty() || force) {
        std::error_code error;
        // An error here is not examined, because WriteStamps then fails as well and leads to the
        // warning.
        fs::create_directories(stampFile.parent_path(), error);
        if (!WriteStamps(stampFile, stamps)) engine::Log::Warning("cannot write {}", stampFile.string());
    }
    // Workers finish in no fixed order; sorting gives the same report for the same failures.
    std::sort(report.failures.begin(), report.failures.end());
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

// Returns words to follow the directory's name, or an empty string when nothing is missing. It
// asks only whether the files exist, so one with an outdated version passes.
std::string DataDirProblem(const fs::path& dataDir) {
    std::error_code ec;
    if (dataDir.empty() || !fs::is_directory(dataDir, ec)) return "does not exist";
    // One checked-in file stands for the copied ones: they are copied together.
    std::vector<std::string> required = {"Resources/Shaders/Standard.glsl"};
    // The game loads only what lies under Resources/; the rest (the icons) is for the desktop.
    for (const AssetEntry& entry : AssetCatalog())
        if (entry.path.starts_with("Resources/")) required.push_back(entry.path);
    std::vector<std::string> missing;
    for (const std::string& path : required)
        if (!fs::is_regular_file(dataDir / path, ec)) missing.push_back(path);
    if (missing.empty()) return {};
    // Names the first missing file and counts the others: two missing give "lacks A and 1 more
    // file", five give "lacks A and 4 more files".
    std::string problem = "lacks " + missing.front();
    if (missing.size() > 1)
        problem += " and " + std::to_string(missing.size() - 1) + (missing.size() == 2 ? " more file" : " more files");
    return problem;
}

} // namespace content
