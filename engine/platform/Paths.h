#pragma once
// Where the game keeps things on disk. User directories follow the XDG base directory rules:
//   config      $XDG_CONFIG_HOME/durak               else ~/.config/durak          (settings.json)
//   screenshots $XDG_DATA_HOME/durak/screenshots     else ~/.local/share/durak/screenshots
//   state       $XDG_STATE_HOME/durak                else ~/.local/state/durak     (logs, crash reports)
// An XDG variable that is unset, empty or relative is ignored, as the XDG rules ask. A directory given
// explicitly (--config-dir, or a test) wins over the environment. Nothing is created when the paths are
// resolved: a caller that is about to write calls EnsureDirectory first.
//
// The game's data directory (whose Resources/ holds what Resources loads): the one given (--data-dir) when
// there is one; else next to the executable, <exe dir>/data in a build tree or <exe dir>/../share/durak for
// an installed game (a moved install still finds its data); else the install prefix's share/durak, where
// `cmake --install` put it (a binary copied or linked elsewhere).
#include "engine/platform/PathOptions.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Paths final {
public:
    static constexpr std::string_view APP_DIR_NAME = "durak"; // the game's folder in each XDG base directory

    // Reads one environment variable; nullopt when it is unset. Tests pass a table instead of the process's.
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;

    // Resolves every directory at once; an empty env means the process environment.
    explicit Paths(const PathOptions& options = {}, Environment env = {});

    [[nodiscard]] const std::filesystem::path& ConfigDir() const { return _configDir; }
    [[nodiscard]] const std::filesystem::path& ScreenshotDir() const { return _screenshotDir; }
    // $XDG_DATA_HOME/durak, else ~/.local/share/durak: the player's own records (statistics, recorded matches).
    [[nodiscard]] const std::filesystem::path& UserDataDir() const { return _userDataDir; }
    [[nodiscard]] const std::filesystem::path& StateDir() const { return _stateDir; }
    [[nodiscard]] const std::filesystem::path& DataDir() const { return _dataDir; } // empty when none was found

    // <exeDir>/data, else <exeDir>/../share/durak, else installedDataDir, whichever is a directory first.
    [[nodiscard]] static std::optional<std::filesystem::path>
    FindDataDir(const std::filesystem::path& exeDir, const std::filesystem::path& installedDataDir = {});

    // Creates dir and any missing parents, each new one open to its owner only (0700); directories that
    // already exist keep their permissions. Logs one error and returns false when it cannot.
    [[nodiscard]] static bool EnsureDirectory(const std::filesystem::path& dir);
    // The same without logging, for callers that report in their own words: "" on success, else the reason.
    [[nodiscard]] static std::string CreateDirectories(const std::filesystem::path& dir);

private:
    std::filesystem::path _configDir;
    std::filesystem::path _screenshotDir;
    std::filesystem::path _userDataDir;
    std::filesystem::path _stateDir;
    std::filesystem::path _dataDir;
};

} // namespace engine
