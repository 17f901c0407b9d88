#pragma once
// Writing a whole file with every step checked through to close: a failed or short write and a failed
// close are errors, and a regular file left part-written is removed, so that a full disk never leaves a
// truncated file behind that looks finished. A device named as the file (/dev/null, /dev/full) is written
// to as it is and never removed.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

// "" when every byte reached the file and it closed cleanly, else the reason ("No space left on device").
[[nodiscard]] std::string WriteWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

} // namespace engine
