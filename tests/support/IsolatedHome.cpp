// Every test process, and every game it starts, keeps its settings, statistics, logs and screenshots
// under a directory of the test run instead of the home of whoever runs the tests: a player's own
// settings must neither change a test's outcome nor be changed by it. Tests that check the default
// locations set or unset these variables themselves.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

const bool homeIsolated = [] {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("durak-test-home-" + std::to_string(getuid()));
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    return true;
}();

} // namespace
