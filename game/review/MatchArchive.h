#pragma once
// Keeps the last match that ended as a file, so that it can be reviewed later (durak --review FILE): the
// record's text in <user data dir>/last-match.txt, written through a temporary file and a rename so that a
// crash never leaves half a record. Only a run that names the directory (the game's main) writes one.
#include "game/shared/MatchRecord.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Vorlo::Review {

class MatchArchive final {
public:
    static constexpr const char* FILE_NAME = "last-match.txt";

    static void SetDirectory(std::filesystem::path dir) { _dir = std::move(dir); } // empty: keep nothing
    [[nodiscard]] static const std::filesystem::path& Directory() { return _dir; }

    static void Keep(const Root::MatchRecord& record); // logs a warning when it cannot
    // The record in file; none (and error says why) when it cannot be read or is not a whole record.
    [[nodiscard]] static std::optional<Root::MatchRecord> Read(const std::filesystem::path& file, std::string& error);

private:
    static inline std::filesystem::path _dir;
};

} // namespace Vorlo::Review
