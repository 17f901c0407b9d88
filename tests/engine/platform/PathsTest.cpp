/*
 * Checks how Paths chooses the game's directories and creates them. The environment comes in as a
 * lookup function, so the tests supply their own variables instead of those of the process. User
 * directories follow from options and variables alone; the data directory depends on what exists
 * on disk, so its test builds small trees in a temporary directory.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

// Turns a map into the lookup function Paths expects. An absent name gives nullopt while a
// variable set to nothing gives an empty string, so both cases can be tested. The lambda owns the
// map, which keeps it alive after this call, and std::less<> lets find take the string_view
// without building a string.
Paths::Environment Env(std::map<std::string, std::string, std::less<>> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(PathsTest, UserDirectoriesFollowXdgThenHome) {
    // A trailing slash in XDG_STATE_HOME leaves no trace in the result, and a value that is empty
    // or not absolute counts as unset, so HOME decides.
    const struct {
        const char* name;
        std::map<std::string, std::string, std::less<>> env;
        const char* config;
        const char* screenshots;
        const char* state;
    } cases[] = {
        {"XDG set",
         {{"HOME", "/home/u"},
          {"XDG_CONFIG_HOME", "/x/cfg"},
          {"XDG_DATA_HOME", "/x/data"},
          {"XDG_STATE_HOME", "/x/state/"}},
         "/x/cfg/durak",
         "/x/data/durak/screenshots",
         "/x/state/durak"},
        {"only HOME",
         {{"HOME", "/home/u"}},
         "/home/u/.config/durak",
         "/home/u/.local/share/durak/screenshots",
         "/home/u/.local/state/durak"},
        {"empty and relative XDG values are ignored",
         {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", "rel/data"}, {"XDG_STATE_HOME", "./st"}},
         "/home/u/.config/durak",
         "/home/u/.local/share/durak/screenshots",
         "/home/u/.local/state/durak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Paths paths({}, Env(c.env));
        EXPECT_EQ(paths.ConfigDir(), fs::path(c.config));
        EXPECT_EQ(paths.ScreenshotDir(), fs::path(c.screenshots));
        EXPECT_EQ(paths.StateDir(), fs::path(c.state));
    }
}

TEST(PathsTest, AnExplicitDirectoryWins) {
    PathOptions options;
    options.configDir = "given/config"; // relative, as typed on a command line
    options.stateDir = "/given/state";
    const Paths paths(options, Env({{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/x/cfg"}}));
    // A relative option is resolved against the current directory, and no durak is appended to
    // what was given.
    EXPECT_EQ(paths.ConfigDir(), (fs::current_path() / "given/config").lexically_normal());
    EXPECT_EQ(paths.StateDir(), fs::path("/given/state"));
    EXPECT_EQ(paths.ScreenshotDir(), fs::path("/home/u/.local/share/durak/screenshots"));
}

// The search order: --data-dir, then beside the executable (a build tree's data/, an install's
// ../share/durak), then the install prefix; the first directory that exists wins.
TEST(PathsTest, TheDataDirectoryIsSearchedInOrder) {
    TempDir temp;
    const fs::path build = temp.Path() / "build";
    const fs::path installed = temp.Path() / "usr";
    const fs::path prefix = temp.Path() / "prefix" / "share" / "durak"; // where the build would install
    const fs::path given = temp.Path() / "given";
    for (const fs::path& dir : {build / "data", installed / "bin", installed / "share" / "durak", prefix, given})
        fs::create_directories(dir);
    const fs::path elsewhere = temp.Path() / "elsewhere"; // a binary copied away from its data
    fs::create_directories(elsewhere);

    // All the directories but "gone" exist at the same time, so the rows test the order:
    // build/durak finds build/data beside itself before the prefix is tried, and usr/bin/durak
    // goes up one level to usr/share/durak.
    const struct {
        const char* what;
        fs::path executable, installedDataDir, dataDir;
        fs::path expected; // empty: none found
    } cases[] = {
        {"a build tree", build / "durak", prefix, {}, build / "data"},
        {"an installed game", installed / "bin" / "durak", prefix, {}, installed / "share" / "durak"},
        {"a moved binary falls back on the prefix", elsewhere / "durak", prefix, {}, prefix},
        {"--data-dir wins over all", build / "durak", prefix, given, given},
        {"a prefix that is not there", elsewhere / "durak", temp.Path() / "gone", {}, {}},
        {"no prefix known", elsewhere / "durak", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PathOptions options;
        options.executable = c.executable;
        options.installedDataDir = c.installedDataDir;
        options.dataDir = c.dataDir;
        LogCapture log;
        EXPECT_EQ(Paths(options, Env({{"HOME", "/h"}})).DataDir(), c.expected);
        // A missing data directory is not fatal: DataDir is empty and one warning names the option
        // to set.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.expected.empty() ? 1 : 0);
        if (c.expected.empty()) {
            EXPECT_TRUE(log.Contains("--data-dir"));
        }
    }
    EXPECT_EQ(Paths::FindDataDir({}, prefix), prefix) << "no executable path: the prefix alone";
    // The static search reports a miss as nullopt, where DataDir gives an empty path.
    EXPECT_EQ(Paths::FindDataDir(temp.Path()), std::nullopt);
}

TEST(PathsTest, DirectoriesAreCreatedForTheOwnerOnly) {
    TempDir temp;
    const fs::path deep = temp.Path() / "a" / "b" / "durak";
    ASSERT_TRUE(Paths::EnsureDirectory(deep));
    for (const fs::path& dir : {temp.Path() / "a", temp.Path() / "a" / "b", deep}) {
        struct stat info {};
        ASSERT_EQ(stat(dir.c_str(), &info), 0);
        // Each level that had to be made gets 0700, not just the last; the mask drops the file
        // type bits.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << dir;
    }
    EXPECT_TRUE(Paths::EnsureDirectory(deep)) << "an existing directory is fine";

    WriteFile(temp.Path() / "file", "x");
    LogCapture log;
    // A file in the way fails both as a parent and as the target itself, with one error each.
    EXPECT_FALSE(Paths::EnsureDirectory(temp.Path() / "file" / "durak"));
    EXPECT_FALSE(Paths::EnsureDirectory(temp.Path() / "file"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

} // namespace
} // namespace engine
