#pragma once
// The commit the executable was built from, for --version and the log: written at every build into a
// generated source file of its own (cmake/BuildCommit.cmake), so that a new commit recompiles one line.
namespace app {

extern const char* const BUILD_COMMIT; // "1a2b3c4d5e6f", or "unknown" outside a git checkout

} // namespace app
