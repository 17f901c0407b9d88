#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsFormat.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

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
    // Without blocking: a FIFO or a device in the file's place must not hold the start-up up. Only a
    // regular file is read at all.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR: a part of the directory is a file, so there is no settings file either.
        result.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = "could not be opened (" + Errno(errno) + ")";
        return result;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = "is not a regular file";
        close(fd);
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

// Temporary files this process is writing now. Another store of the same process (a test, or two engines)
// that starts up meanwhile must not take them for the leftovers of a crash.
class InFlight final {
public:
    explicit InFlight(std::string path) : _path(std::move(path)) {
        std::lock_guard lock(Mutex());
        Paths().insert(_path);
    }
    ~InFlight() {
        std::lock_guard lock(Mutex());
        Paths().erase(_path);
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

    [[nodiscard]] static bool Contains(const std::string& path) {
        std::lock_guard lock(Mutex());
        return Paths().contains(path);
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::set<std::string>& Paths() {
        static std::set<std::string> paths;
        return paths;
    }
    std::string _path;
};

// Replaces target with bytes through a flushed temporary file and a rename: a crash at any point leaves
// either the old target or the new one, never a part of either. The temporary file carries the writer's
// process id, so that another instance sharing the directory can tell a save in flight from a leftover.
WriteStatus WriteAtomically(const fs::path& target, std::string_view bytes, std::string& error,
                            const std::function<bool(const fs::path&)>& beforeRename = {}) {
    std::string name = fmt::format("{}{}{}-XXXXXX", target.string(), TEMPORARY_INFIX, getpid());
    const int fd = mkostemp(name.data(), O_CLOEXEC); // created 0600: settings are the user's own
    if (fd < 0) {
        error = "could not create a temporary file beside " + target.string() + " (" + Errno(errno) + ")";
        return WriteStatus::Failed;
    }
    const fs::path temporary = name;
    const InFlight inFlight(name);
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

// The writer's process id in the name of a temporary file, or nullopt when the text is not one.
std::optional<pid_t> WriterOf(std::string_view pidText) {
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    if (ec != std::errc() || end != pidText.data() + pidText.size() || pid <= 0) return std::nullopt;
    return pid;
}

// Whether the writer of a temporary file may still rename it into place.
bool WriterMayBeAlive(pid_t pid, const std::string& path) {
    if (pid == getpid()) return InFlight::Contains(path);
    // EPERM: the process exists but belongs to someone else; leave its file alone all the same.
    return kill(pid, 0) == 0 || errno == EPERM;
}

// A crash between writing a temporary file and renaming it leaves the temporary behind; the next start
// clears them away. Only names this store makes are touched: <name>.tmp-<pid>-XXXXXX, whose writer is
// gone, and <name>.tmp-XXXXXX, made by earlier versions that did not name the writer.
void RemoveStaleTemporaries(const fs::path& dir, const fs::path& file) {
    const std::string prefixes[] = {file.filename().string() + std::string(TEMPORARY_INFIX),
                                    file.filename().string() + std::string(SettingsStore::BACKUP_SUFFIX) +
                                        std::string(TEMPORARY_INFIX)};
    constexpr std::size_t RANDOM_PART = 6; // mkostemp's XXXXXX
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const std::string& prefix : prefixes) {
            if (name.size() < prefix.size() + RANDOM_PART || name.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string_view rest = std::string_view(name).substr(prefix.size());
            bool stale = rest.size() == RANDOM_PART;
            if (!stale && rest.size() > RANDOM_PART + 1 && rest[rest.size() - RANDOM_PART - 1] == '-')
                if (const std::optional<pid_t> writer = WriterOf(rest.substr(0, rest.size() - RANDOM_PART - 1)))
                    stale = !WriterMayBeAlive(*writer, it->path().string());
            if (stale) {
                std::error_code removeError;
                fs::remove(it->path(), removeError);
            }
        }
    }
}

} // namespace

SettingsStore::SettingsStore(fs::path configDir, std::string_view fileName)
    : _dir(std::move(configDir)), _file(_dir.empty() ? fs::path() : _dir / std::string(fileName)),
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
        ParsedSettings parsed = ParseSettings(main.bytes);
        if (parsed.ok) {
            *_values = std::move(parsed.values);
            if (!parsed.leftOut.empty())
                Log::Warning("the settings file {}: {}", _file.string(), DescribeLeftOut(parsed.leftOut));
            std::string error;
            if (WriteAtomically(WithSuffix(_file, BACKUP_SUFFIX), main.bytes, error) == WriteStatus::Failed)
                Log::Warning("settings loaded, but the backup copy was not made: {}", error);
            return;
        }
        problem = parsed.error;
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
    ParsedSettings restored;
    if (saved.status == ReadStatus::Ok) {
        restored = ParseSettings(saved.bytes);
        if (!restored.ok) backupProblem = restored.error;
    }
    if (restored.ok) {
        *_values = std::move(restored.values);
        message += fmt::format("; restored the settings from {}", backup.string());
        if (!restored.leftOut.empty()) message += fmt::format(" ({})", DescribeLeftOut(restored.leftOut));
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
    // Never larger than a load accepts: a save must not turn a good file into one the next start refuses.
    const FormattedSettings formatted = FormatSettings(*_values, MAX_FILE_BYTES);
    if (!formatted.leftOut.empty())
        Log::Warning("the settings saved to {}: {}", _file.string(), DescribeLeftOut(formatted.leftOut));
    switch (WriteAtomically(_file, formatted.text, error, beforeRename)) {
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
