#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Errno(int error) {
    return std::strerror(error);
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

// Temporary files are <target>.tmp-XXXXXX beside the target, so that the rename stays on one file system.
constexpr std::string_view TEMPORARY_INFIX = ".tmp-";

enum class ReadStatus { Ok, Missing, Failed };

struct ReadResult {
    ReadStatus status{ReadStatus::Failed};
    std::string bytes;
    std::string error; // why it failed, when it did
};

ReadResult ReadWholeFile(const fs::path& file) {
    ReadResult result;
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a part of the directory is a file, so there is no settings file either.
        result.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = "could not be opened (" + Errno(errno) + ")";
        return result;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = "could not be read (" + Errno(errno) + ")";
            close(fd);
            return result;
        }
        if (n == 0) break;
        result.bytes.append(buffer, std::size_t(n));
        if (result.bytes.size() > SettingsStore::MAX_FILE_BYTES) {
            result.error = fmt::format("is larger than {} bytes", SettingsStore::MAX_FILE_BYTES);
            close(fd);
            return result;
        }
    }
    close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

// Parses a settings file: a JSON object, or nullopt with the reason in error.
std::optional<json> ParseSettings(const std::string& bytes, std::string& error) {
    if (bytes.empty()) {
        error = "is empty";
        return std::nullopt;
    }
    json parsed = json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        error = "is not valid JSON (truncated or damaged)";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        error = "does not hold a JSON object";
        return std::nullopt;
    }
    return parsed;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Flushes the directory entry itself, so that a rename inside it survives a power cut.
std::string SyncDirectory(const fs::path& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "could not open " + dir.string() + " to flush it (" + Errno(errno) + ")";
    // Some file systems cannot flush a directory (EINVAL); the rename has happened all the same.
    const bool failed = fsync(fd) != 0 && errno != EINVAL;
    const int error = errno;
    close(fd);
    return failed ? "could not flush " + dir.string() + " (" + Errno(error) + ")" : std::string();
}

enum class WriteStatus { Written, Unflushed, Abandoned, Failed };

// Replaces target with bytes through a flushed temporary file and a rename: a crash at any point leaves
// either the old target or the new one, never a part of either.
WriteStatus WriteAtomically(const fs::path& target, std::string_view bytes, std::string& error,
                            const std::function<bool(const fs::path&)>& beforeRename = {}) {
    std::string name = target.string() + std::string(TEMPORARY_INFIX) + "XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC); // created 0600: settings are the user's own
    if (fd < 0) {
        error = "could not create a temporary file beside " + target.string() + " (" + Errno(errno) + ")";
        return WriteStatus::Failed;
    }
    const fs::path temporary = name;
    auto fail = [&](const std::string& what, int cause) {
        error = what + " (" + Errno(cause) + ")";
        unlink(temporary.c_str());
        return WriteStatus::Failed;
    };
    if (!WriteAll(fd, bytes) || fsync(fd) != 0) {
        const int cause = errno;
        close(fd);
        return fail("could not write " + temporary.string(), cause);
    }
    if (close(fd) != 0) return fail("could not write " + temporary.string(), errno);
    if (beforeRename && !beforeRename(temporary)) return WriteStatus::Abandoned;
    if (rename(temporary.c_str(), target.c_str()) != 0)
        return fail("could not rename " + temporary.string() + " to " + target.string(), errno);
    error = SyncDirectory(target.parent_path());
    return error.empty() ? WriteStatus::Written : WriteStatus::Unflushed;
}

// A crash between writing a temporary file and renaming it leaves the temporary behind; the next start
// clears them away. Only names this store makes are touched.
void RemoveStaleTemporaries(const fs::path& dir, const fs::path& file) {
    const std::string prefixes[] = {file.filename().string() + std::string(TEMPORARY_INFIX),
                                    file.filename().string() + std::string(SettingsStore::BACKUP_SUFFIX) +
                                        std::string(TEMPORARY_INFIX)};
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const std::string& prefix : prefixes)
            if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
                std::error_code removeError;
                fs::remove(it->path(), removeError);
            }
    }
}

} // namespace

SettingsStore::SettingsStore(fs::path configDir)
    : _dir(std::move(configDir)), _file(_dir.empty() ? fs::path() : _dir / std::string(FILE_NAME)),
      _values(std::make_unique<json>(json::object())) {
    if (!_dir.empty()) Load();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::Load() {
    RemoveStaleTemporaries(_dir, _file);
    ReadResult main = ReadWholeFile(_file);
    if (main.status == ReadStatus::Missing) return; // a first run
    std::string problem = main.error;
    if (main.status == ReadStatus::Ok) {
        if (std::optional<json> parsed = ParseSettings(main.bytes, problem)) {
            *_values = std::move(*parsed);
            std::string error;
            if (WriteAtomically(WithSuffix(_file, BACKUP_SUFFIX), main.bytes, error) == WriteStatus::Failed)
                Log::Warning("settings loaded, but the backup copy was not made: {}", error);
            return;
        }
    }

    // The file is damaged: keep it for a person to look at, then fall back on the backup.
    std::string message = fmt::format("the settings file {} {}", _file.string(), problem);
    const fs::path corrupt = WithSuffix(_file, CORRUPT_SUFFIX);
    if (rename(_file.c_str(), corrupt.c_str()) == 0)
        message += fmt::format("; moved it to {}", corrupt.string());
    else
        message += fmt::format("; could not move it aside ({})", Errno(errno));

    const fs::path backup = WithSuffix(_file, BACKUP_SUFFIX);
    ReadResult saved = ReadWholeFile(backup);
    std::string backupProblem = saved.status == ReadStatus::Missing ? "does not exist" : saved.error;
    std::optional<json> restored;
    if (saved.status == ReadStatus::Ok) restored = ParseSettings(saved.bytes, backupProblem);
    if (restored) {
        *_values = std::move(*restored);
        message += fmt::format("; restored the settings from {}", backup.string());
        // Put the backup back in place now, so the next start finds a good settings file even if
        // nothing is saved before then.
        std::string error;
        if (WriteAtomically(_file, saved.bytes, error) == WriteStatus::Failed)
            message += fmt::format(" but could not write them back: {}", error);
    } else {
        message +=
            fmt::format("; no usable backup ({} {}); starting with default settings", backup.string(), backupProblem);
    }
    Log::Warning("{}", message);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return _values->contains(key);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = _values->find(key);
    if (it == _values->end()) return defaultValue;
    if (it->is_number_integer()) { // signed or unsigned
        if (it->is_number_unsigned()) {
            const auto value = it->get<std::uint64_t>();
            return value <= std::uint64_t(INT_MAX) ? int(value) : defaultValue;
        }
        const auto value = it->get<std::int64_t>();
        return value >= INT_MIN && value <= INT_MAX ? int(value) : defaultValue;
    }
    if (it->is_number_float()) {
        const double value = it->get<double>();
        const bool whole = std::isfinite(value) && std::trunc(value) == value;
        return whole && value >= double(INT_MIN) && value <= double(INT_MAX) ? int(value) : defaultValue;
    }
    return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = _values->find(key);
    if (it == _values->end() || !it->is_number()) return defaultValue;
    const double value = it->get<double>();
    return std::isfinite(value) && std::fabs(value) <= double(FLT_MAX) ? float(value) : defaultValue;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    (*_values)[std::string(key)] = value;
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity: it would be written as null and read back as the default.
        Log::Warning("setting {} was not changed: {} is not a finite number", key, value);
        return;
    }
    (*_values)[std::string(key)] = value;
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto it = _values->find(key);
    if (it != _values->end()) _values->erase(it);
}

void SettingsStore::DeleteAll() {
    *_values = json::object();
}

bool SettingsStore::Save() {
    if (_dir.empty()) {
        Log::Warning("settings were not saved: there is no configuration directory");
        return false;
    }
    std::string error = Paths::CreateDirectories(_dir);
    if (!error.empty()) {
        Log::Warning("settings were not saved: {}", error);
        return false;
    }
    // Keys come from code, but a hand-edited file may hold invalid UTF-8: replace it rather than throw.
    const std::string bytes = _values->dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    switch (WriteAtomically(_file, bytes, error, beforeRename)) {
    case WriteStatus::Written:
        return true;
    case WriteStatus::Abandoned:
        return false;
    case WriteStatus::Unflushed:
        Log::Warning("settings were written but may not survive a power cut: {}", error);
        return false;
    case WriteStatus::Failed:
        break;
    }
    Log::Warning("settings were not saved: {}", error);
    return false;
}

} // namespace engine
