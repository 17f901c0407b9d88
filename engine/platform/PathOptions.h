#pragma once
// The directories a caller names for Paths to use, apart from Paths itself so that the engine's options
// can carry them without the resolving code.
#include <filesystem>

namespace engine {

// Directories given explicitly; an empty path means "work it out".
struct PathOptions {
    std::filesystem::path configDir;        // --config-dir
    std::filesystem::path dataDir;          // --data-dir
    std::filesystem::path screenshotDir;    // tests keep screenshots out of the user's home
    std::filesystem::path stateDir;         // tests keep logs out of the user's home
    std::filesystem::path executable;       // stands in for /proc/self/exe when looking for the data directory
    std::filesystem::path installedDataDir; // where `cmake --install` put the data (the build's prefix), tried
                                            // when nothing lies beside the executable
};

} // namespace engine
