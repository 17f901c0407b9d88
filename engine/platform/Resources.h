#pragma once
// Loads the game's data by resource path: "Localization/LocalizationVorlo" names a file under
// <data dir>/Resources/, whatever its ending.
//
// Lookup (Locate), for a path "Dir/Name":
//   1. Resources/Dir/Name itself, when it is a file: an exact name with its extension always works.
//   2. Otherwise every file Resources/Dir/Name.<ext> (one extension, no further dot) is a candidate.
//      The caller's preferred extensions win in the order given (compared without regard to ASCII case);
//      the remaining candidates follow in byte order of their extension, so the choice is always the same.
// Refused, with one error: an empty path, an absolute path, a ".." part, a NUL byte, and any file whose
// real location (symlinks followed) lies outside <data dir>/Resources/. Symlinks that stay inside are fine.
// Names are bytes, as on Linux: UTF-8 names such as "Audio/SFX/出牌" need nothing special.
//
// Loaders of other kinds (audio clips, textures) build on Locate or FindPath and add their own decoding.
// Directories are listed on every lookup, nothing is cached: resources generated at start-up are found.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ResourceStatus { Found, Missing, Refused };

struct ResourceLocation {
    ResourceStatus status{ResourceStatus::Missing};
    std::filesystem::path file; // the file found, its real path; empty unless Found
    std::string reason;         // what went wrong, ready for a log line; empty when Found
};

class Resources final {
public:
    static constexpr std::string_view RESOURCES_DIR = "Resources";
    static constexpr std::array<std::string_view, 3> TEXT_EXTENSIONS = {".csv", ".txt", ".json"};

    explicit Resources(std::filesystem::path dataDir); // looks in <dataDir>/Resources/

    // The whole file as text (a UTF-8 byte-order mark is dropped). Text endings are preferred in the
    // order of TEXT_EXTENSIONS. Missing: one warning and nullopt. Refused or unreadable: one error, nullopt.
    [[nodiscard]] std::optional<std::string> LoadText(std::string_view path) const;
    // The whole file as bytes, with no preferred ending; failures reported as for LoadText.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path) const;

    // Where the resource lies, with the same logging as the loaders (one warning when missing, one error
    // when refused); for loaders that read the file themselves.
    [[nodiscard]] std::optional<std::filesystem::path>
    FindPath(std::string_view path, std::span<const std::string_view> preferredExtensions = {}) const;
    // The same lookup without logging, for loaders that report a missing resource in their own words.
    [[nodiscard]] ResourceLocation Locate(std::string_view path,
                                          std::span<const std::string_view> preferredExtensions = {}) const;

    [[nodiscard]] const std::filesystem::path& Root() const { return _root; } // <data dir>/Resources

private:
    std::filesystem::path _root;
};

} // namespace engine
