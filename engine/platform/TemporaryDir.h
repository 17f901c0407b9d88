#pragma once
// A private directory under the system's temporary directory, made on construction and removed with
// everything in it on destruction: where a bot's run or a benchmark keeps its settings, so that the
// player's own are never touched. Path() is empty when the directory could not be made.
#include <string>
#include <string_view>

namespace engine {

class TemporaryDir final {
public:
    explicit TemporaryDir(std::string_view prefix); // the directory is named prefix + six random characters
    ~TemporaryDir();
    TemporaryDir(const TemporaryDir&) = delete;
    TemporaryDir& operator=(const TemporaryDir&) = delete;

    [[nodiscard]] const std::string& Path() const { return _path; }

private:
    std::string _path;
};

} // namespace engine
