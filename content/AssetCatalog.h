#pragma once
// Every generated asset in one list: where it lands under the data directory and which generator makes
// it. GenerateAll writes the ones that are missing or out of date; the build runs it (durak_assetgen), so
// the game and the tests always find their pictures and clips, and nothing binary lives in the repository.
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
struct Image;
class Texture;
} // namespace engine

namespace content {

struct AssetEntry {
    std::string path; // relative to the data directory, e.g. "Resources/Audio/SFX/出牌.wav"
    int version{1};   // raise it whenever the generator's output changes, so old files are replaced
    std::function<bool(const std::filesystem::path& file)> write; // writes the asset to `file`; false on failure
};

// A picture of the texture library: the asset generator writes it to Resources/Textures/<name>.png, and a
// scene that draws with it reads it back with LibraryImage.
struct LibraryPicture {
    std::string name; // "earth": the file Resources/Textures/earth.png
    int version{1};   // as AssetEntry::version
    std::function<engine::Image()> make;
};

// The room's materials and pictures, each with the one size and seed it is made at.
[[nodiscard]] const std::vector<LibraryPicture>& LibraryPictures();
// The library picture `name` as the game draws it: the generated file when the data directory has it, else
// made here from its entry (so that a data directory without it still shows the same room). Read or made
// once per run and shared by every caller; an unknown name logs a warning and gives an empty image.
[[nodiscard]] const engine::Image& LibraryImage(const engine::Resources& resources, const std::string& name);

// The library picture `name` as a texture to draw with, one for the run. With the generated file in the data
// directory it is the file's texture (Texture::Load: its pixels let go once the GPU holds them, none decoded
// in a run that draws nothing); without it, a texture of the picture made here.
[[nodiscard]] std::shared_ptr<engine::Texture> LibraryTexture(const engine::Resources& resources,
                                                              const std::string& name);

// Starts decoding these library pictures, those the data directory has, on worker threads
// (engine/gfx/ImagePrefetch.h), for LibraryImage to take: a scene about to draw them calls it first.
void PrefetchLibraryImages(const engine::Resources& resources, std::span<const std::string_view> names);

// Lists which file, at which version and size, each generator last wrote, so a rebuild skips them.
inline constexpr const char* ASSET_STAMP_FILE = "Resources/.generated-assets";

[[nodiscard]] const std::vector<AssetEntry>& AssetCatalog();

// Whether a data directory holds what the game loads: every generated asset of the catalog, and the
// checked-in shaders copied beside them. Empty when it does; otherwise what is wrong, in words ("does not
// exist", "lacks Resources/Audio/BGM/bgm.wav and 3 more files"), to follow the directory's name.
[[nodiscard]] std::string DataDirProblem(const std::filesystem::path& dataDir);

struct GenerateReport {
    int generated{0};                  // written in this run
    int upToDate{0};                   // already present at their current version
    std::vector<std::string> failures; // relative paths that could not be written
    double seconds{0.0};               // wall-clock time of the run

    [[nodiscard]] bool Ok() const { return failures.empty(); }
};

// Writes every catalog entry that is missing, changed size since it was written, or has an older version
// (all of them when `force`). Generators run in parallel; each file is written beside its target and
// renamed into place, so an interrupted run never leaves a half-written asset that looks finished.
[[nodiscard]] GenerateReport GenerateAll(const std::filesystem::path& dataDir, bool force = false);
// The same for any list of entries (tests use small ones); the stamp file then describes that list.
[[nodiscard]] GenerateReport GenerateAll(const std::filesystem::path& dataDir, const std::vector<AssetEntry>& catalog,
                                         bool force = false);

} // namespace content
