/*
 * Gives a stack object ownership of a uniquely named directory, with two free helpers that write
 * and read whole files in binary so bytes come back unchanged.
 */
#pragma once
// A fresh directory under /tmp for one test, removed with everything in it when the test ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace engine::test {

class TempDir final {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "durak-platform-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the pattern must be a writable string.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failures through ec instead of throwing filesystem_error
        // out of the destructor.
        std::filesystem::remove_all(_path, ec);
    }
    // A copy's destructor would delete the directory while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

[[nodiscard]] inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace engine::test
