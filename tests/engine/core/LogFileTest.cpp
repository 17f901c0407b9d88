// The run's log file: each run starts a fresh durak.log and keeps the runs before it under numbered
// names, the oldest dropped; the details reach the file only when they are asked for.
#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace engine;
namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct QuietLog { // keeps the test's output clean and puts the log back as it was
    QuietLog() { Log::SetQuiet(true); }
    ~QuietLog() {
        Log::CloseFile();
        Log::SetQuiet(false);
        Log::SetStderrLevel(LogLevel::Info);
    }
};

TEST(LogFileTest, EachRunStartsAFreshLogAndKeepsTheRunsBefore) {
    test::TempDir dir;
    QuietLog quiet;
    for (int run = 1; run <= 7; ++run) {
        ASSERT_EQ(Log::OpenRunLog(dir.Path(), 5), "");
        Log::Info("run {}", run);
    }
    Log::CloseFile();
    EXPECT_EQ(Read(dir.Path() / "durak.log"), "info: run 7\n");
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(Read(dir.Path() / ("durak.log." + std::to_string(n))), "info: run " + std::to_string(7 - n) + "\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "durak.log.5")) << "five runs kept in all";
    EXPECT_EQ(fs::status(dir.Path() / "durak.log").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_NE(Log::OpenRunLog(dir.Path() / "missing"), "") << "a directory that is not there is reported";
}

TEST(LogFileTest, DetailsReachTheFileOnlyWhenAskedFor) {
    test::TempDir dir;
    QuietLog quiet;
    ASSERT_EQ(Log::OpenRunLog(dir.Path()), "");
    Log::Debug("hidden detail");
    Log::Warning("a warning");
    Log::SetStderrLevel(LogLevel::Debug); // --verbose
    Log::Debug("shown detail");
    Log::SetStderrLevel(LogLevel::Error); // --quiet: standard error has less, the file as much as ever
    Log::Info("still in the file");
    Log::CloseFile();
    EXPECT_EQ(Read(dir.Path() / "durak.log"), "warning: a warning\ndetail: shown detail\ninfo: still in the file\n");
}

} // namespace
