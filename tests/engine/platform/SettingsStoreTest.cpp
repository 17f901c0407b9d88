#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class SettingsStoreTest : public ::testing::Test {
protected:
    fs::path Dir() const { return _temp.Path() / "config" / "durak"; }
    fs::path Main() const { return Dir() / "settings.json"; }
    fs::path Backup() const { return Dir() / "settings.json.bak"; }
    fs::path Corrupt() const { return Dir() / "settings.json.corrupt"; }

    static unsigned Mode(const fs::path& p) {
        struct stat info {};
        return stat(p.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0xFFFFu;
    }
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
    EXPECT_EQ(reopened.GetFloat("SoundVolume", 1.0f), 0.35f);
    EXPECT_FALSE(reopened.HasKey("Gone"));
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
    EXPECT_EQ(CountTemporaries(), 0) << "the next start clears the abandoned temporary file";
}

TEST_F(SettingsStoreTest, ADamagedFileGivesDefaultsOneWarningAndACorruptCopy) {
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
    EXPECT_TRUE(reopened.HasKey("string"));
    EXPECT_TRUE(reopened.HasKey("object"));
    EXPECT_EQ(reopened.GetInt("int", -1), 6);
}

TEST_F(SettingsStoreTest, ANonFiniteFloatIsRefused) {
    SettingsStore store(Dir());
    store.SetFloat("SoundVolume", 0.25f);
    LogCapture log;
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

} // namespace
} // namespace engine
