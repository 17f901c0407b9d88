/*
 * Keeps one match record on disk, each new one replacing the last, and reads records back from any
 * given path. Keep only logs its failures, while Read returns nothing and explains why in error.
 */
#include "game/review/MatchArchive.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Vorlo::Review {

void MatchArchive::Keep(const Root::MatchRecord& record) {
    // An empty directory path turns keeping off.
    if (_dir.empty()) return;
    if (!engine::Paths::EnsureDirectory(_dir)) return;
    const std::filesystem::path target = _dir / FILE_NAME;
    // Written beside the target and renamed over it, so a failed write leaves the previous record
    // intact.
    const std::filesystem::path temporary = _dir / (std::string(FILE_NAME) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << record.ToText();
        // Pushes buffered text out so that a write error shows in the check below; the enclosing
        // scope then closes the file before the rename.
        out.flush();
        if (!out) {
            engine::Log::Warning("the last match could not be kept in {}", target.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) engine::Log::Warning("the last match could not be kept in {}: {}", target.string(), ec.message());
}

std::optional<Root::MatchRecord> MatchArchive::Read(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + " is not a file";
        return std::nullopt;
    }
    // If the size can't be read, file_size returns the largest possible value, which is refused
    // here too.
    if (std::filesystem::file_size(file, ec) > Root::MatchRecord::MAX_TEXT_BYTES) {
        error = file.string() + " is too large to be a match record";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::string why;
    std::optional<Root::MatchRecord> record = Root::MatchRecord::FromText(text.str(), why);
    if (!record) error = file.string() + ", " + why;
    return record;
}

} // namespace Vorlo::Review
