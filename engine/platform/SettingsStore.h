#pragma once
// A persistent key-value store of integers and floats, kept as one JSON object in <config dir>/settings.json.
//
// Durability: Save() writes a temporary file beside settings.json, fsyncs it, renames it over the old
// file and fsyncs the directory, so at every instant the disk holds either the old file or the new one,
// whole. After a successful load the file is copied to settings.json.bak.
//
// Damage: a settings file that cannot be read or parsed (empty, truncated, not a JSON object, larger
// than MAX_FILE_BYTES, not a regular file) is moved aside to settings.json.corrupt (replacing an older
// one) and the backup is tried; when the backup loads it is also written back as settings.json, otherwise
// the store starts empty. Exactly one warning names what happened. A missing settings.json is a first
// run: empty, silent. The file is opened without blocking and read only when it is a regular file, so a
// FIFO or a device in its place cannot hold the start-up up.
//
// Odd entries cost only themselves (SettingsFormat.h): an entry nested deeper than MAX_NESTING levels or
// holding a number beyond a double's range is left out of a file that otherwise loads, with one warning
// naming it. A save is never larger than a load accepts (indented, else compact, else without its
// largest entries, with a warning).
//
// Instances sharing one directory: a temporary file carries its writer's process id, and the start-up
// clean-up of temporaries left by a crash removes only those whose writer is gone.
//
// Types: a key holding anything but a number (string, bool, array, object, null) reads as the caller's
// default and is kept untouched on save, so a newer version's entries survive an older game. Between
// the two number types:
//   GetInt of a float key gives the float when it is a whole number in int range (2.0 -> 2); a fraction
//     (0.5) or a value out of range reads as the default: an integer setting is never silently rounded.
//   GetFloat of an integer key gives the integer converted to float (3 -> 3.0f).
//   An integer outside int range, or a float outside float range, reads as the default.
//
// Nothing is written until Save(); the destructor does not save. Main thread only.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore final {
public:
    static constexpr std::string_view FILE_NAME = "settings.json";
    static constexpr std::string_view BACKUP_SUFFIX = ".bak";      // the last file that loaded
    static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt"; // the last file that did not
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;         // larger than this is not our file

    // Loads <configDir>/<fileName> at once; another file name keeps another record the same way.
    explicit SettingsStore(std::filesystem::path configDir, std::string_view fileName = FILE_NAME);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    [[nodiscard]] bool HasKey(std::string_view key) const; // present, whatever its type
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value); // NaN and infinity are refused with a warning
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every key to disk as described above. On failure (directory missing and not creatable,
    // read-only, disk full) logs one warning, leaves the previous file as it was and returns false;
    // the values stay in memory for a later try.
    [[nodiscard]] bool Save();

    [[nodiscard]] const std::filesystem::path& FilePath() const { return _file; }

    // Test hook: called by Save() once the temporary file is complete and flushed, before the rename.
    // Returning false abandons the save there, as a crash would: the temporary file stays on disk and
    // settings.json is not touched. Save() then returns false without a warning.
    std::function<bool(const std::filesystem::path& temporaryFile)> beforeRename;

private:
    void Load();

    std::filesystem::path _dir;
    std::filesystem::path _file;
    std::unique_ptr<nlohmann::json> _values; // always a JSON object
};

} // namespace engine
