/*
 * Resolves the game's directories in the Paths constructor and, as a separate step, makes
 * directories on disk. User directories come from BaseDir, which reads variables through the
 * caller's function and falls back on the home that HomeDir found; the data directory is searched
 * for by FindDataDir, starting from the executable. What cannot be resolved stays an empty path
 * and costs only a warning. CreateDirectories refuses an empty path, so a caller that goes through
 * it gets a reason instead of writing into the working directory.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> ProcessEnvironment(std::string_view name) {
    // getenv needs a terminated string and a string_view need not end in a NUL, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

// "a/./b/" -> "a/b": one spelling per directory, so that paths compare equal.
fs::path Normal(const fs::path& p) {
    fs::path normal = p.lexically_normal();
    // Normalising "a/./b/" gives "a/b/", whose file name is empty; its parent path is "a/b". The
    // root "/" has no file name either, but also no relative part, so it is left alone.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

// An explicit directory is kept as given but made absolute, so a later change of the working
// directory cannot move it.
fs::path Absolute(const fs::path& p) {
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    return Normal(ec ? p : absolute);
}

// The XDG rules: a base directory must be an absolute path; anything else is ignored.
std::optional<fs::path> AbsoluteVariable(const Paths::Environment& env, std::string_view name) {
    std::optional<std::string> value = env(name);
    if (!value || value->empty() || (*value)[0] != '/') return std::nullopt;
    return Normal(*value);
}

fs::path HomeDir(const Paths::Environment& env) {
    if (std::optional<fs::path> home = AbsoluteVariable(env, "HOME")) return *home;
    // No usable $HOME (a stripped service environment): ask the password database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry also gives 0, but with found left null, so both are tested. The home
    // string lies inside buffer and has to be copied into a path before the function returns.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return fs::path(found->pw_dir);
    return {};
}

// $variable/durak/sub, else ~/fallback/durak/sub; empty when there is no home either.
fs::path BaseDir(const Paths::Environment& env, std::string_view variable, const fs::path& home,
                 const fs::path& fallback, const fs::path& sub) {
    fs::path base;
    if (std::optional<fs::path> fromEnv = AbsoluteVariable(env, variable))
        base = *fromEnv;
    else if (!home.empty())
        base = home / fallback;
    else
        return {};
    fs::path dir = base / std::string(Paths::APP_DIR_NAME);
    if (!sub.empty()) dir /= sub;
    return Normal(dir);
}

fs::path ExecutablePath() {
    std::error_code ec;
    // The link names the running binary itself, so a game started through a symlink looks for its
    // data beside the real file.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

} // namespace

Paths::Paths(const PathOptions& options, Environment env) {
    // Must come before HomeDir, the first to call env: calling an empty std::function throws.
    if (!env) env = ProcessEnvironment;
    const fs::path home = HomeDir(env);

    _configDir =
        options.configDir.empty() ? BaseDir(env, "XDG_CONFIG_HOME", home, ".config", {}) : Absolute(options.configDir);
    _screenshotDir = options.screenshotDir.empty() ? BaseDir(env, "XDG_DATA_HOME", home, ".local/share", "screenshots")
                                                   : Absolute(options.screenshotDir);
    // PathOptions has no field for this directory, so only the environment and the home directory
    // decide it.
    _userDataDir = BaseDir(env, "XDG_DATA_HOME", home, ".local/share", {});
    _stateDir = options.stateDir.empty() ? BaseDir(env, "XDG_STATE_HOME", home, ".local/state", {})
                                         : Absolute(options.stateDir);
    if (_configDir.empty() || _screenshotDir.empty() || _stateDir.empty())
        Log::Warning("no home directory and no XDG directories are set: settings, screenshots and logs will not "
                     "be kept unless --config-dir names a directory");

    if (!options.dataDir.empty()) {
        _dataDir = Absolute(options.dataDir);
        std::error_code ec;
        // A directory given explicitly is kept even when it is missing. The search below is not
        // tried as a substitute, so a mistyped option shows up in the log and does not load other
        // data.
        if (!fs::is_directory(_dataDir, ec)) Log::Warning("the data directory {} does not exist", _dataDir.string());
        return;
    }
    const fs::path exe = options.executable.empty() ? ExecutablePath() : Absolute(options.executable);
    if (std::optional<fs::path> found = FindDataDir(exe.parent_path(), options.installedDataDir)) {
        _dataDir = *found;
        return;
    }
    Log::Warning("no game data next to {}: looked for data/ and ../share/durak/{}{}; name it with --data-dir",
                 exe.empty() ? std::string("the executable") : exe.string(),
                 options.installedDataDir.empty() ? "" : " and in ", options.installedDataDir.string());
}

std::optional<fs::path> Paths::FindDataDir(const fs::path& exeDir, const fs::path& installedDataDir) {
    std::vector<fs::path> candidates;
    if (!exeDir.empty()) {
        candidates.push_back(exeDir / "data");
        candidates.push_back(exeDir / ".." / "share" / std::string(APP_DIR_NAME));
    }
    if (!installedDataDir.empty()) candidates.push_back(installedDataDir);
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        // With an error code, a candidate that cannot be examined counts as no directory and the
        // next one is tried. Normal folds "/opt/g/bin/../share/durak" into "/opt/g/share/durak".
        if (fs::is_directory(candidate, ec)) return Normal(candidate);
    }
    return std::nullopt;
}

bool Paths::EnsureDirectory(const fs::path& dir) {
    const std::string error = CreateDirectories(dir);
    if (!error.empty()) Log::Error("{}", error);
    return error.empty();
}

std::string Paths::CreateDirectories(const fs::path& dir) {
    if (dir.empty()) return "cannot create a directory: no path was given";
    // Walk down from the root, creating each missing level ourselves: std::filesystem would create them
    // with the umask's permissions, usually readable by everyone.
    fs::path prefix;
    // For "/a/b" the parts are "/", "a" and "b": the root is skipped, then "/a" and "/a/b" are
    // made in turn.
    for (const fs::path& part : Absolute(dir)) {
        prefix /= part;
        if (part.empty() || part == prefix.root_path()) continue;
        // Creating first and looking afterwards leaves no gap in which another process could make
        // the same directory and cause a false failure.
        if (mkdir(prefix.c_str(), 0700) == 0) continue;
        // Kept at once, because the stat below may overwrite errno before the message is built.
        const int error = errno;
        struct stat info {};
        // stat follows symlinks, so a link to a directory is accepted as that level.
        if (error == EEXIST && stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        return fmt::format("cannot create the directory {}: {}", prefix.string(),
                           error == EEXIST ? "a file of that name is in the way" : std::strerror(error));
    }
    return {};
}

} // namespace engine
