/*
 * Checks that SettingsStore brings its values through restarts, damage and failed writes. A test
 * usually writes or damages files in a temporary directory, builds a store, which loads them at
 * once, and reads back the values, the log and what is left on disk. A load copies a good
 * settings.json to the .bak file and moves a damaged one to .corrupt; Save writes a temporary file
 * and renames it over the old one. A later start is played by a second store on the same
 * directory, so Save has to come before it for values to carry over.
 */
#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class SettingsStoreTest : public ::testing::Test {
protected:
    // Two levels that do not exist at first, so a store has to cope with a missing directory and
    // Save has to create it.
    fs::path Dir() const { return _temp.Path() / "config" / "durak"; }
    fs::path Main() const { return Dir() / "settings.json"; }
    fs::path Backup() const { return Dir() / "settings.json.bak"; }
    fs::path Corrupt() const { return Dir() / "settings.json.corrupt"; }

    // A failed stat gives 0xFFFF, which no masked mode can equal since 07777 is 0x0FFF, so a
    // missing file fails the comparison.
    static unsigned Mode(const fs::path& p) {
        struct stat info {};
        return stat(p.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0xFFFFu;
    }
    // Needs an existing Dir(), as the iterator throws otherwise. Temporaries of the settings file
    // and of its backup both count.
    int CountTemporaries() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(Dir()))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++count;
        return count;
    }

    TempDir _temp;
};

TEST_F(SettingsStoreTest, ValuesSurviveAReopenAndTheLoadedFileIsBackedUp) {
    {
        SettingsStore store(Dir());
        EXPECT_FALSE(store.HasKey("HintOn"));
        store.SetInt("HintOn", 0);
        store.SetInt("LanguageKey", 7);
        store.SetFloat("SoundVolume", 0.35f);
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
        ASSERT_TRUE(store.Save()); // creates the missing directories on the way
    }
    EXPECT_EQ(Mode(Dir()), 0700u);
    EXPECT_EQ(Mode(Main()), 0600u);
    EXPECT_FALSE(fs::exists(Backup())) << "nothing was loaded yet";

    LogCapture log;
    SettingsStore reopened(Dir());
    EXPECT_TRUE(reopened.HasKey("HintOn"));
    EXPECT_EQ(reopened.GetInt("HintOn", 1), 0);
    EXPECT_EQ(reopened.GetInt("LanguageKey", 3), 7);
    // Exact equality: the number written must read back as the very same float.
    EXPECT_EQ(reopened.GetFloat("SoundVolume", 1.0f), 0.35f);
    EXPECT_FALSE(reopened.HasKey("Gone"));
    // Loading made this copy, byte for byte; saving alone had made none.
    EXPECT_EQ(ReadFile(Backup()), ReadFile(Main()));
    EXPECT_TRUE(log.Entries().empty());

    reopened.DeleteAll();
    ASSERT_TRUE(reopened.Save());
    SettingsStore cleared(Dir());
    EXPECT_FALSE(cleared.HasKey("HintOn"));
    EXPECT_EQ(cleared.GetFloat("SoundVolume", 1.0f), 1.0f);
}

TEST_F(SettingsStoreTest, ACrashBeforeTheRenameLeavesThePreviousFileIntact) {
    {
        SettingsStore store(Dir());
        store.SetInt("LanguageKey", 2);
        ASSERT_TRUE(store.Save());
    }
    const std::string before = ReadFile(Main());
    {
        SettingsStore store(Dir());
        store.SetInt("LanguageKey", 9);
        fs::path temporary;
        // Called once the temporary file is complete and before it replaces the old one. Returning
        // false stops Save there, which then fails silently and leaves the temporary behind, as a
        // killed process would.
        store.beforeRename = [&](const fs::path& file) {
            temporary = file;
            return false; // the process "dies" here
        };
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Entries().empty());
        ASSERT_TRUE(fs::exists(temporary));
        EXPECT_NE(ReadFile(temporary).find("9"), std::string::npos) << "the new file was complete on disk";
        EXPECT_EQ(ReadFile(Main()), before);
    }
    LogCapture log;
    SettingsStore reopened(Dir());
    EXPECT_EQ(reopened.GetInt("LanguageKey", 3), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // The writer was this very process, which is still alive, so a living process id must not be
    // enough to keep an abandoned file.
    EXPECT_EQ(CountTemporaries(), 0) << "the next start clears the abandoned temporary file";
}

TEST_F(SettingsStoreTest, ADamagedFileGivesDefaultsOneWarningAndACorruptCopy) {
    // The garbage needs its length given because it contains a zero byte. The last entry is valid
    // JSON and 9 bytes over the limit, so its size alone condemns it.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", R"({"HintOn": 0, "LanguageKey": 5, "Sound)"},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\xff\xfe", 11)},
        {"not an object", "[1, 2, 3]"},
        {"too large", "{\"a\": \"" + std::string(SettingsStore::MAX_FILE_BYTES, 'x') + "\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reload at the end of the previous pass left a good backup, from which this damaged
        // file would otherwise be restored instead of giving defaults.
        fs::remove_all(Dir());
        WriteFile(Main(), c.bytes);

        LogCapture log;
        SettingsStore store(Dir());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(log.Contains("settings.json.corrupt"));
        EXPECT_TRUE(log.Contains("default settings"));
        EXPECT_EQ(store.GetInt("HintOn", 1), 1);
        EXPECT_EQ(store.GetInt("LanguageKey", 3), 3);
        EXPECT_EQ(ReadFile(Corrupt()), c.bytes) << "the damaged file is kept for a person to look at";
        // Moved, not copied, so the next Save starts with no settings file in place.
        EXPECT_FALSE(fs::exists(Main()));

        store.SetInt("HintOn", 0);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(SettingsStore(Dir()).GetInt("HintOn", 1), 0) << "the store works normally afterwards";
    }
}

TEST_F(SettingsStoreTest, TheBackupReplacesADamagedFile) {
    {
        SettingsStore store(Dir());
        store.SetInt("StoryOn", 0);
        store.SetFloat("SoundVolume", 0.5f);
        ASSERT_TRUE(store.Save());
    }
    { SettingsStore loadedOnce(Dir()); } // a good load makes the backup
    ASSERT_TRUE(fs::exists(Backup()));
    const std::string good = ReadFile(Main());
    WriteFile(Main(), good.substr(0, good.size() / 2)); // torn by something other than our own Save

    {
        LogCapture log;
        SettingsStore store(Dir());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("restored the settings from"));
        EXPECT_EQ(store.GetInt("StoryOn", 1), 0);
        EXPECT_EQ(store.GetFloat("SoundVolume", 1.0f), 0.5f);
        EXPECT_EQ(ReadFile(Corrupt()), good.substr(0, good.size() / 2));
    }
    LogCapture log;
    SettingsStore again(Dir());
    EXPECT_TRUE(log.Entries().empty()) << "the backup was written back as the settings file";
    EXPECT_EQ(again.GetInt("StoryOn", 1), 0);
}

TEST_F(SettingsStoreTest, DefaultsWhenTheBackupIsDamagedToo) {
    WriteFile(Main(), "{");
    WriteFile(Backup(), "nonsense");
    LogCapture log;
    SettingsStore store(Dir());
    // Both files fail, yet it is one event and gets one warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("default settings"));
    EXPECT_FALSE(store.HasKey("HintOn"));
}

TEST_F(SettingsStoreTest, OtherTypesReadAsTheDefaultAndSurviveASave) {
    WriteFile(Main(), R"({
        "string": "1", "bool": true, "array": [1], "object": {"a": 1}, "null": null,
        "int": -5, "unsigned": 4000000000, "int64": -9999999999,
        "whole": 2.0, "fraction": 0.5, "hugeFloat": 1e300, "beyondInt": 3e9
    })");
    LogCapture log;
    SettingsStore store(Dir());
    // -1 stands for the default. GetInt takes a float that is whole and fits, so 2.0 gives 2,
    // while 0.5, 3e9 and 4000000000 (above 2147483647) give the default. GetFloat takes numbers
    // within float range, so 3e9 passes and 1e300 (above about 3.4e38) does not.
    const struct {
        const char* key;
        int asInt;     // GetInt(key, -1)
        float asFloat; // GetFloat(key, -1.0f)
    } cases[] = {
        {"string", -1, -1.0f}, {"bool", -1, -1.0f},    {"array", -1, -1.0f},     {"object", -1, -1.0f},
        {"null", -1, -1.0f},   {"int", -5, -5.0f},     {"unsigned", -1, 4e9f},   {"int64", -1, -9999999999.0f},
        {"whole", 2, 2.0f},    {"fraction", -1, 0.5f}, {"hugeFloat", -1, -1.0f}, {"beyondInt", -1, 3e9f},
        {"absent", -1, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat);
    }
    EXPECT_TRUE(store.HasKey("string"));
    EXPECT_TRUE(log.Entries().empty()) << "a well-formed file is not damaged by odd entries";

    store.SetInt("int", 6);
    ASSERT_TRUE(store.Save());
    SettingsStore reopened(Dir());
    // Entries the getters cannot read are still written back, so saving one key does not cost the
    // others.
    EXPECT_TRUE(reopened.HasKey("string"));
    EXPECT_TRUE(reopened.HasKey("object"));
    EXPECT_EQ(reopened.GetInt("int", -1), 6);
}

TEST_F(SettingsStoreTest, ANonFiniteFloatIsRefused) {
    SettingsStore store(Dir());
    store.SetFloat("SoundVolume", 0.25f);
    LogCapture log;
    // JSON has no way to write NaN or infinity, so these are turned down when set and the earlier
    // 0.25 stays.
    store.SetFloat("SoundVolume", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("SoundVolume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(store.GetFloat("SoundVolume", 1.0f), 0.25f);
}

TEST_F(SettingsStoreTest, AFailedSaveWarnsOnceAndKeepsWhatWasThere) {
    // Permission bits do not stop root, so the failures are made with things in the way.
    {
        SCOPED_TRACE("directory cannot be created");
        WriteFile(_temp.Path() / "blocker", "a file, not a directory");
        LogCapture log;
        SettingsStore store(_temp.Path() / "blocker" / "durak"); // nothing to load: silent
        store.SetInt("HintOn", 0);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(store.GetInt("HintOn", 1), 0) << "the value stays in memory";
        EXPECT_EQ(ReadFile(_temp.Path() / "blocker"), "a file, not a directory");
    }
    {
        SCOPED_TRACE("rename fails");
        SettingsStore store(Dir());
        // The store is built first, because at start-up it would deal with a directory in that
        // place. A file cannot be renamed onto a directory, so Save fails at its last step.
        WriteFile(Main() / "keep", "x"); // settings.json is now a directory that is not empty
        store.SetInt("HintOn", 0);
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("could not rename"));
        EXPECT_EQ(ReadFile(Main() / "keep"), "x");
        EXPECT_EQ(CountTemporaries(), 0) << "a failed save cleans up after itself";
    }
}

// Builds the text in a loop, so the depth is not bound by the stack: Nested('[', 2, "7") gives
// [[7]] and Nested('{', 2, "1") gives {"a":{"a":1}}. Objects need an inner value, as {"a":} is not
// valid JSON.
std::string Nested(char open, int depth, std::string_view inner = "") {
    const char close = open == '[' ? ']' : '}';
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open == '[' ? "[" : R"({"a":)";
    text += inner;
    text.append(std::size_t(depth), close);
    return text;
}

TEST_F(SettingsStoreTest, ADeeplyNestedEntryIsLeftOutAndTheRestOfTheFileKept) {
    // Deep enough to overflow the stack of a recursive writer, and well under the size limit.
    WriteFile(Main(), R"({"HintOn": 0, "deep": )" + Nested('[', 100000) + R"(, "LanguageKey": 5, "objects": )" +
                          Nested('{', 40, "1") + R"(, "shallow": )" + Nested('[', 14, "7") + "}");
    LogCapture log;
    SettingsStore store(Dir());
    // Two entries are dropped, 100000 and 40 levels deep, but they share one warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("\"deep\" (nested deeper than 16 levels)"));
    EXPECT_TRUE(log.Contains("\"objects\""));
    EXPECT_FALSE(store.HasKey("deep"));
    EXPECT_FALSE(store.HasKey("objects"));
    EXPECT_TRUE(store.HasKey("shallow")) << "15 levels with the file's own object are allowed";
    EXPECT_EQ(store.GetInt("HintOn", 1), 0);
    EXPECT_EQ(store.GetInt("LanguageKey", 3), 5);

    store.SetInt("StoryOn", 0);
    ASSERT_TRUE(store.Save());
    // The deep entry alone had 200000 brackets, so a small file proves it was not written.
    EXPECT_LT(fs::file_size(Main()), 1000u);
    LogCapture quiet;
    SettingsStore reopened(Dir());
    EXPECT_TRUE(quiet.Entries().empty()) << "the saved file is clean";
    EXPECT_EQ(reopened.GetInt("StoryOn", 1), 0);
}

TEST_F(SettingsStoreTest, ASaveIsNeverLargerThanALoadAccepts) {
    const std::size_t limit = SettingsStore::MAX_FILE_BYTES;
    // Both strings are sized to load and then to grow. The zeros take 2 bytes each, about two
    // thirds of the limit, and overflow it when every one gets its own indented line, but fit when
    // written compactly. The 1e9 entries take 4 bytes each, about 0.8 of the limit, and 13 bytes
    // as 1000000000.0 with a comma, about 2.6 times the limit even when compact.
    std::string zeros, billions;
    for (std::size_t i = 0; i < limit / 3; ++i)
        zeros += i ? ",0" : "0"; // indented: a line of its own each
    for (std::size_t i = 0; i < limit / 5; ++i)
        billions += i ? ",1e9" : "1e9"; // written as 1000000000.0
    const struct {
        const char* name;
        std::string entry;
        bool kept; // whether the entry fits in the limit once compact
    } cases[] = {
        {"deep and wide", Nested('[', 14, zeros), true},
        {"numbers that grow", "[" + billions + "]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Dir());
        WriteFile(Main(), R"({"HintOn": 0, "big": )" + c.entry + "}");
        ASSERT_LE(fs::file_size(Main()), limit);
        {
            SettingsStore store(Dir());
            ASSERT_TRUE(store.HasKey("big"));
            store.SetInt("LanguageKey", 6);
            LogCapture log;
            ASSERT_TRUE(store.Save());
            // Save still succeeds without the entry: the drop costs a warning, not the other
            // settings.
            EXPECT_EQ(log.Count(LogLevel::Warning), c.kept ? 0 : 1);
            EXPECT_LE(fs::file_size(Main()), limit);
            EXPECT_EQ(store.HasKey("big"), c.kept) << "memory holds what the disk holds";
        }
        LogCapture log;
        SettingsStore reopened(Dir());
        EXPECT_TRUE(log.Entries().empty()) << "the next start loads what was saved";
        EXPECT_EQ(reopened.GetInt("HintOn", 1), 0);
        EXPECT_EQ(reopened.GetInt("LanguageKey", 3), 6);
        EXPECT_EQ(reopened.HasKey("big"), c.kept);
    }
}

TEST_F(SettingsStoreTest, ANumberOutOfRangeCostsOnlyItsEntry) {
    // 1e400 and the number of 401 digits lie beyond a double's range of about 1.8e308. One such
    // number inside an array costs the whole top-level entry.
    WriteFile(Main(), R"({"HintOn": 0, "big": 1e400, "LanguageKey": 4, "inside": [1, {"x": -2E+999}],
        "tiny": 1e-400, "text": "1e400", "long": 1)" +
                          std::string(400, '9') + R"(, "SoundVolume": 0.5,
        "again": 1e999, "again": 2})");
    LogCapture log;
    SettingsStore store(Dir());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // These are big, inside and long; the first value of again is not counted, since the later 2
    // replaces it.
    EXPECT_TRUE(log.Contains("3 entries left out")) << log.Entries().front().text;
    for (const char* gone : {"big", "inside", "long"})
        EXPECT_FALSE(store.HasKey(gone)) << gone;
    EXPECT_EQ(store.GetInt("again", -1), 2) << "a repeated key's last value stands";
    EXPECT_EQ(store.GetFloat("tiny", -1.0f), 0.0f) << "too small a number is zero, as a parser reads it";
    EXPECT_TRUE(store.HasKey("text"));
    EXPECT_EQ(store.GetInt("HintOn", 1), 0);
    EXPECT_EQ(store.GetInt("LanguageKey", 3), 4);
    EXPECT_EQ(store.GetFloat("SoundVolume", 1.0f), 0.5f);
    EXPECT_FALSE(fs::exists(Corrupt()));
}

TEST_F(SettingsStoreTest, SomethingOtherThanARegularFileIsNotReadAndDoesNotBlock) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"directory", [](const fs::path& p) { fs::create_directories(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Dir());
        fs::create_directories(Dir());
        c.make(Main());
        // Should the store block opening a FIFO, this writer lets it go after a few seconds; the test
        // then fails on the time it took instead of hanging.
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        // Opening a FIFO for reading waits for a writer. This thread becomes one after 3 seconds
        // unless finished is set; O_NONBLOCK makes its own open fail at once if no reader is
        // waiting.
        std::thread rescue([&] {
            std::unique_lock lock(mutex);
            if (done.wait_for(lock, std::chrono::seconds(3), [&] { return finished; })) return;
            const int fd = open(Main().c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
        });
        const auto start = std::chrono::steady_clock::now();
        LogCapture log;
        {
            SettingsStore store(Dir());
            {
                // Set under the mutex, or the waiting thread could miss the change between testing
                // it and going to sleep.
                std::lock_guard lock(mutex);
                finished = true;
            }
            done.notify_one();
            rescue.join();
            // The limit lies below the 3 seconds of the rescue, so a store that had to be freed
            // fails here.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
            EXPECT_TRUE(log.Contains("is not a regular file"));
            EXPECT_EQ(store.GetInt("HintOn", 1), 1);
            store.SetInt("HintOn", 0);
            EXPECT_TRUE(store.Save());
        }
        // A file cannot be renamed over a directory, so the odd object must be out of the way
        // before Save gets to its rename.
        EXPECT_TRUE(fs::is_regular_file(Main()));
        EXPECT_EQ(SettingsStore(Dir()).GetInt("HintOn", 1), 0);
    }
}

TEST_F(SettingsStoreTest, AnotherInstancesSaveInFlightSurvivesThisOnesStartUp) {
    SettingsStore first(Dir());
    first.SetInt("LanguageKey", 8);
    first.beforeRename = [&](const fs::path& temporary) {
        // Both stores run in one process. Returning true afterwards lets the rename go ahead, and
        // the value read at the end shows that the second start did not take the file.
        SettingsStore second(Dir()); // starts up while the first one's file is on its way
        EXPECT_TRUE(fs::exists(temporary));
        return true;
    };
    EXPECT_TRUE(first.Save());
    EXPECT_EQ(SettingsStore(Dir()).GetInt("LanguageKey", 3), 8);
}

TEST_F(SettingsStoreTest, TheStartUpRemovesOnlyTemporariesWhoseWriterIsGone) {
    const pid_t child = fork();
    // _exit keeps the child from running the exit handlers it inherited from the test process.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Until it is reaped the child remains a zombie and its id stays taken.
    waitpid(child, nullptr, 0); // its process id now names no process
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {fmt::format("settings.json.tmp-{}-a1b2c3", child), true},
        {fmt::format("settings.json.bak.tmp-{}-a1b2c3", child), true},
        {"settings.json.tmp-1-a1b2c3", false}, // the init process is always alive
        {"settings.json.tmp-a1b2c3", true},    // earlier versions named no writer
        {"settings.json.tmp-x-a1b2c3", false}, // not a name this store makes
        {"notes.txt", false},
    };
    for (const auto& c : cases)
        WriteFile(Dir() / c.name, "{}");
    SettingsStore store(Dir());
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(Dir() / c.name), !c.removed) << c.name;
}

} // namespace
} // namespace engine
