// durak --record and --replay as CI runs them: a match the bot plays headless is recorded, then replayed
// headless and offscreen with every state check matched; a tape that goes another way is caught at the
// frame where it does.
#include "app/CommandLine.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::GameProcess;

// Under the address sanitizer every frame costs many times as much: the offscreen replay checks fewer.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* OFFSCREEN_FRAMES = "600";
// Goes with OFFSCREEN_FRAMES: the tape carries a state hash every 300 frames, so 600 frames meet 2
// checks and 1500 meet 5. Change the two together.
constexpr int OFFSCREEN_CHECKS = 2;
#else
constexpr const char* OFFSCREEN_FRAMES = "1500";
constexpr int OFFSCREEN_CHECKS = 5;
#endif

std::string Read(const fs::path& file) {
    // Binary mode keeps the tape's bytes as they are, since the tests search for exact "\n"
    // sequences. A file that can't be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // game process opens the file.
    std::ofstream(file, std::ios::binary) << text;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The match is recorded once for the suite, and the tests only read that tape; altered tapes go to
// a separate file beside it.
class ReplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        s_dir = fs::temp_directory_path() / ("durak-replay-test-" + std::to_string(::getpid()));
        fs::create_directories(s_dir);
        GameProcess record({"--headless", "--size", "480x270", "--autoplay", "--seed", "7", "--record",
                            (s_dir / "match.tape").string()});
        // The outcome is stored, and each test asserts it first, so a failed recording shows the
        // game's own output. The initial -1 can't pass for success.
        s_recordCode = record.Wait(std::chrono::seconds(300));
        s_recordOut = record.Out() + record.Err();
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static fs::path Tape() { return s_dir / "match.tape"; }

    static inline fs::path s_dir;
    static inline int s_recordCode{-1};
    static inline std::string s_recordOut;
};

TEST_F(ReplayTest, ABotPlayedMatchReplaysHeadlessAndOffscreenWithEveryStateCheckMatched) {
    ASSERT_EQ(s_recordCode, 0) << s_recordOut;
    const std::string tape = Read(Tape());
    const int checks = Count(tape, " hash ");
    ASSERT_GE(checks, 3) << "a match lasts thousands of frames";
    // Captures the frame count from the tape's closing line, which the replay must report back.
    static const std::regex END(R"(\nend (\d+)\n$)");
    std::smatch end;
    ASSERT_TRUE(std::regex_search(tape, end, END));

    GameProcess headless({"--headless", "--replay", Tape().string()});
    EXPECT_EQ(headless.Wait(std::chrono::seconds(300)), 0) << headless.Err();
    // Both numbers come from the tape itself: one ending in "end 4000" with 13 hash lines must
    // print "replay: 4000 frames, 13 state checks matched".
    EXPECT_EQ(headless.Out(),
              "replay: " + end[1].str() + " frames, " + std::to_string(checks) + " state checks matched\n");

    GameProcess offscreen({"--offscreen", "--no-sound", "--replay", Tape().string(), "--frames", OFFSCREEN_FRAMES},
                          {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(offscreen.Wait(std::chrono::seconds(600)), 0) << offscreen.Err();
    EXPECT_EQ(offscreen.Out(), std::string("replay: ") + OFFSCREEN_FRAMES + " frames, " +
                                   std::to_string(OFFSCREEN_CHECKS) + " state checks matched\n")
        << offscreen.Err();
}

TEST_F(ReplayTest, ATapeThatGoesAnotherWayIsReportedAtTheFrameWhereItDoes) {
    ASSERT_EQ(s_recordCode, 0) << s_recordOut;
    const std::string tape = Read(Tape());
    const std::string hash600 = "\n600 hash ";
    // The leading newline keeps "600" from matching inside a longer frame number such as 1600. The
    // index points at the hash's first character, which the second case swaps for a different one.
    const auto digit = tape.find(hash600) + hash600.size();
    ASSERT_LT(digit, tape.size());
    const struct {
        const char* name;
        std::string from; // the first place to change, and what it becomes
        std::string to;
        const char* frame; // where the replay must notice
    } cases[] = {
        // The press on the menu's Start: the match never begins, which the first check sees.
        {"the first click left out", "mouse 0 1\n", "mouse 0 0\n", "300"},
        {"a changed state hash", hash600 + tape[digit], hash600 + (tape[digit] == '0' ? '1' : '0'), "600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the untouched tape, so exactly one change is under test.
        std::string changed = tape;
        const auto at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos);
        changed.replace(at, c.from.size(), c.to);
        const fs::path file = s_dir / "changed.tape";
        Write(file, changed);
        GameProcess run({"--headless", "--replay", file.string()});
        EXPECT_EQ(run.Wait(std::chrono::seconds(300)), 1);
        // The colon closes the number, so a report at frame 3000 doesn't pass for 300.
        EXPECT_NE(run.Out().find(std::string("replay: went another way at frame ") + c.frame + ":"), std::string::npos)
            << run.Out() << run.Err();
    }
    // No test creates this tape. Failing to open it is reported on the error stream, while a
    // divergence goes to standard output.
    GameProcess damaged({"--headless", "--replay", (s_dir / "nothing.tape").string()});
    EXPECT_EQ(damaged.Wait(std::chrono::seconds(60)), 1);
    EXPECT_NE(damaged.Err().find("cannot replay"), std::string::npos) << damaged.Err();
}

TEST(ReplayOptions, WhatTheTapeDecidesCannotBeAskedForBeside) {
    for (const std::vector<const char*>& wrong :
         std::vector<std::vector<const char*>>{{"--replay", "t", "--seed", "3"},
                                               {"--replay", "t", "--scene", "Menu"},
                                               {"--replay", "t", "--size", "640x360"},
                                               {"--replay", "t", "--autoplay"},
                                               {"--replay", "t", "--record", "u"},
                                               {"--record"}}) {
        std::vector<const char*> args = wrong;
        // The parser gets a full argv, program name first.
        args.insert(args.begin(), "durak");
        app::Options o;
        const app::ParseOutcome out = app::ParseCommandLine(int(args.size()), args.data(), o, "9.9");
        // The index picks the option that clashes with --replay, and wraps to 0 for the lone
        // "--record", which lacks its file name.
        EXPECT_EQ(out.exitCode, 2) << wrong[2 % wrong.size()];
    }
    // The counterpart: a valid recording line is accepted and its file name stored.
    app::Options o;
    const char* args[] = {"durak", "--headless", "--autoplay", "--record", "run.tape"};
    EXPECT_FALSE(app::ParseCommandLine(5, args, o, "9.9").exitCode);
    EXPECT_EQ(o.record, "run.tape");
}

} // namespace
