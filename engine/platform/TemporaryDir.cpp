/*
 * Makes a uniquely named directory and deletes it recursively, with an empty _path meaning that
 * there is nothing to remove.
 */
#include "engine/platform/TemporaryDir.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace engine {

TemporaryDir::TemporaryDir(std::string_view prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp rewrites the six X characters in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data())) _path = std::move(pattern);
}

TemporaryDir::~TemporaryDir() {
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
}

} // namespace engine
