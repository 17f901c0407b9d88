/*
 * Runs the built game as a separate process and checks what its caller sees: the exit code, the
 * output and the files it leaves. Runs that end by themselves mostly go through Durak, which reads
 * a pipe until the game closes it; runs that need a signal or a time limit go through GameProcess,
 * which lets the test act while the game plays. The codes keep kinds of ending apart: 0 for
 * success, 1 for a failure while running, 2 for a refused command line, and 128 plus the number
 * for a signal. Directories made here carry the process id, so that test processes running side by
 * side do not share them.
 */
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

// The code is -1 when the pipe could not be opened or the shell did not exit normally, which no
// real exit code can equal.
struct RunResult {
    int code;
    std::string output;
};

// Runs the built game with arguments (stdout and stderr together unless redirected otherwise) and returns its
// exit code; env, when given, is what env(1) is told before the program (variables to unset or set).
RunResult Durak(const std::string& args, const std::string& env = {}, const std::string& redirection = "2>&1") {
    // The shell reads this line: it splits the arguments at spaces and carries out the
    // redirection, so a path with a space in it would need quoting.
    const std::string command =
        (env.empty() ? "" : "env " + env + " ") + std::string(DURAK_BINARY) + " " + args + " " + redirection;
    RunResult r{-1, {}};
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    // Reads to the end before pclose, so that the game never waits on a full pipe. A line longer
    // than the buffer arrives in pieces and is joined again.
    while (std::fgets(buf.data(), int(buf.size()), p))
        r.output += buf.data();
    // pclose waits for the process and returns a wait status, not the exit code: on Linux an exit
    // with 2 comes back as 512, from which WEXITSTATUS takes the 2.
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

TEST(CommandLine, HeadlessFramesHelpVersionAndErrors) {
    const RunResult frames = Durak("--headless --frames 30");
    EXPECT_EQ(frames.code, 0) << frames.output;

    const RunResult help = Durak("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);

    const RunResult version = Durak("--version");
    EXPECT_EQ(version.code, 0);
    // Searching backwards from position 0 can only match at the very start, so this tests how the
    // output begins.
    EXPECT_EQ(version.output.rfind("durak ", 0), 0u);

    const RunResult unknown = Durak("--no-such-option");
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.output.find("--help"), std::string::npos);

    const RunResult badFrames = Durak("--headless --frames lots");
    EXPECT_EQ(badFrames.code, 2);

    const RunResult badScene = Durak("--headless --scene Nowhere --frames 1");
    EXPECT_EQ(badScene.code, 2);
    EXPECT_NE(badScene.output.find("Nowhere"), std::string::npos);
}

using testing_support::GameProcess;
namespace fs = std::filesystem;

TEST(CommandLine, ZeroFramesStartsUpAndExits) {
    // Zero is a real limit, not "run until closed"; GameProcess is used for the time limit on its
    // wait.
    GameProcess run({"--headless", "--frames", "0"});
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), 0) << run.Err();
}

TEST(CommandLine, AMissingOrIncompleteDataDirectoryIsAnErrorThatNamesIt) {
    const fs::path incomplete = fs::temp_directory_path() / ("durak-nodata-" + std::to_string(::getpid()));
    // The directory exists and has part of the expected layout, so it gets past the "does not
    // exist" check and must be refused for what is absent under Resources/.
    fs::create_directories(incomplete / "Resources" / "Shaders");
    const struct {
        std::string dir;
        const char* says;
    } cases[] = {
        {"/nonexistent/durak-data", "does not exist"},
        {incomplete.string(), "lacks Resources/"},
    };
    for (const auto& c : cases) {
        const RunResult r = Durak("--headless --frames 1 --data-dir " + c.dir);
        // Code 1 and not 2: the command line is well formed, and it is the start that fails.
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find(c.dir), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("--data-dir"), std::string::npos) << r.output;
    }
    fs::remove_all(incomplete);
}

TEST(CommandLine, ASummaryThatCannotBeWrittenFailsTheRun) {
    // Standard error into the pipe, standard output onto a device that is always full.
    const RunResult r = Durak("--headless --autoplay --matches 1 --seed 1", {}, "2>&1 >/dev/full");
    // The order of the redirections matters. The shell works from left to right, so standard error
    // first takes the pipe and only then does standard output move to the device; the other way
    // round both would go to the device and the message would be lost.
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("could not write to standard output"), std::string::npos) << r.output;
}

// Interrupted in any mode, a run finishes its frame, prints its summary, removes its temporary settings and
// exits with 128 + the signal.
TEST(CommandLine, ASignalEndsTheRunWithItsSummaryAndLeavesNothingBehind) {
    const struct {
        const char* name;
        std::vector<std::string> mode;
        int signal;
    } cases[] = {
        {"headless, SIGINT", {"--headless"}, SIGINT},
        {"headless, SIGTERM", {"--headless"}, SIGTERM},
        {"offscreen, SIGTERM", {"--offscreen", "--no-sound", "--size", "320x200"}, SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The run gets an empty temporary directory of its own, so whatever appears in it was put
        // there by this run.
        const fs::path tmp = fs::temp_directory_path() / ("durak-signal-" + std::to_string(::getpid()));
        fs::remove_all(tmp);
        fs::create_directories(tmp);
        std::vector<std::string> args = c.mode;
        // Far more matches than can be played before the signal, so it is the signal that ends the
        // run.
        for (const char* a : {"--autoplay", "--matches", "100000", "--seed", "4"})
            args.push_back(a);
        // SDL's dummy audio driver lets the offscreen case run on a machine without a sound
        // device.
        GameProcess run(args, {"TMPDIR=" + tmp.string(), "SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(run.Started());
        // Signalled once it is playing: its private settings directory exists by then.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Ends as soon as the game has made something in its directory, or at the deadline if it
        // never does.
        while (fs::is_empty(tmp) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        run.Signal(c.signal);
        // SIGINT is 2 and SIGTERM 15, so the codes expected are 130 and 143.
        EXPECT_EQ(run.Wait(std::chrono::seconds(120)), 128 + c.signal) << run.Err();
        // The whole of standard output must be this one line. The figures are left open, since how
        // many matches were finished depends on when the signal came.
        static const std::regex LINE(R"(autoplay: \d+ matches, \d+ won, [^\n]*, cards conserved\n)");
        EXPECT_TRUE(std::regex_match(run.Out(), LINE)) << run.Out() << run.Err();
        EXPECT_NE(run.Err().find("stopped by a signal"), std::string::npos) << run.Err();
        EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary settings are removed";
        fs::remove_all(tmp);
    }
}

TEST(CommandLine, ACrashLeavesAReportInTheStateDirectoryAndSaysWhere) {
    const fs::path root = fs::temp_directory_path() / ("durak-crash-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Only the temporary directory is made here; the state directory is left for the game to
    // create when it writes the report.
    fs::create_directories(root / "tmp");
    GameProcess run({"--headless", "--autoplay", "--matches", "100000", "--seed", "9"},
                    {"XDG_STATE_HOME=" + (root / "state").string(), "TMPDIR=" + (root / "tmp").string()});
    ASSERT_TRUE(run.Started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (fs::is_empty(root / "tmp") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // well into the frames
    run.Signal(SIGSEGV);
    // SIGSEGV is 11 on Linux, so the code is 139: writing the report must not turn the crash into
    // an ordinary exit.
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), 128 + SIGSEGV) << "it still dies of the crash";

    std::vector<fs::path> reports;
    // Throws when the directory does not exist, so a run that wrote nothing fails the test here.
    for (const auto& entry : fs::directory_iterator(root / "state" / "durak"))
        reports.push_back(entry.path());
    // A headless run keeps no log, so the report is the only file expected in this directory.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(run.Err().find("a report is in " + reports[0].string()), std::string::npos) << run.Err();
    std::ifstream in(reports[0]);
    const std::string report{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The first digit may not be zero: the report must show that frames were already running when
    // the signal came.
    static const std::regex FRAME(R"(\nframe: [1-9]\d*\n)");
    EXPECT_TRUE(std::regex_search(report, FRAME)) << report;
    // The command line and the seed are what it takes to play the run again. "(main+" is how glibc
    // writes a call stack entry, function name and offset, so the stack must reach main with its
    // name readable.
    for (const char* part :
         {"SIGSEGV", "\nversion: ", " --autoplay --matches 100000 --seed 9\n", "\nseed: 9\n", "(main+"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    fs::remove_all(root);
}

// A scene name is checked before a window is opened: without a display the mistyped name is what the game
// reports, not the missing display it would have met opening the window.
TEST(CommandLine, AnUnknownSceneIsReportedBeforeAnythingOpens) {
    // env -u takes the display variables away from this run only, and neither --headless nor
    // --offscreen is given, so the game would go on to open a window if the name passed.
    const RunResult r = Durak("--scene Bogus --frames 1", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("no scene is named 'Bogus'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("SampleScene"), std::string::npos) << "the scenes there are are named";
    EXPECT_EQ(r.output.find("display"), std::string::npos) << r.output;
}

// The arena and the review from the command line: the arena prints its figures; a file that is no match
// record is refused with its reason, and a real one opens the review.
TEST(CommandLine, TheArenaPrintsBothSidesAndTheReviewOpensOnlyARecord) {
    // Here --matches counts deals: each is played twice with the seats swapped, so 20 deals make
    // 40 matches. Standard error is dropped to show that the figures go to standard output.
    const RunResult arena = Durak("--arena soldier random --matches 20 --seed 3", {}, "2>/dev/null");
    EXPECT_EQ(arena.code, 0) << arena.output;
    EXPECT_NE(arena.output.find("arena: soldier against random, 20 deals (40 matches, seats swapped), seed 3"),
              std::string::npos)
        << arena.output;
    EXPECT_NE(arena.output.find("arena: random won"), std::string::npos) << arena.output;
    const RunResult unknown = Durak("--arena soldier general --matches 2");
    EXPECT_EQ(unknown.code, 2) << unknown.output;

    const std::string file = ::testing::TempDir() + "durak-not-a-match.txt";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("hello\n", f);
    std::fclose(f);
    const RunResult bad = Durak("--headless --review " + file + " --frames 1");
    // Code 1, unlike the unknown opponent's 2: the command line is right, and the file's content
    // is what is refused.
    EXPECT_EQ(bad.code, 1) << bad.output;
    EXPECT_NE(bad.output.find("not a match record"), std::string::npos) << bad.output;

    // Opening with "w" empties the file, so the record replaces the text. It is a small one: the
    // header line, the trump, a deck of two cards and who goes first, with no moves.
    f = std::fopen(file.c_str(), "w");
    std::fputs("durak-match 1\ntrump SPADE\ndeck SIX-SPADE SEVEN-HEART\nfirst 0\n", f);
    std::fclose(f);
    const RunResult good = Durak("--headless --review " + file + " --frames 5");
    EXPECT_EQ(good.code, 0) << good.output;
    std::remove(file.c_str());
}

// A run with graphics starts its own log in the state directory, with what a bug report needs first at its
// top; a headless run keeps none (tests and soaks run thousands of them).
TEST(CommandLine, ARunLogsItsVersionVideoAudioAndSettingsAtTheTop) {
    const fs::path state = fs::temp_directory_path() / ("durak-state-" + std::to_string(::getpid()));
    // Kept inside the state directory, so that one removal clears both.
    const fs::path config = state / "config";
    fs::remove_all(state);
    {
        // The headless run comes first, while the state directory does not exist yet; after the
        // other run a log would be there in any case.
        GameProcess headless({"--headless", "--frames", "1", "--config-dir", config.string()},
                             {"XDG_STATE_HOME=" + state.string()});
        ASSERT_EQ(headless.Wait(std::chrono::seconds(60)), 0) << headless.Err();
    }
    EXPECT_FALSE(fs::exists(state / "durak" / "durak.log")) << "a headless run keeps no log";
    // Offscreen counts as a run with graphics though no window opens, so this one must write the
    // log.
    GameProcess run({"--offscreen", "--frames", "1", "--config-dir", config.string()},
                    {"XDG_STATE_HOME=" + state.string(), "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(run.Wait(std::chrono::seconds(120)), 0) << run.Err();
    std::ifstream in(state / "durak" / "durak.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Checked before lines[0] is read, and fatal, so that a missing or empty log ends the test
    // here.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_TRUE(std::regex_search(lines[0], std::regex("^info: durak [0-9.]+ \\(commit ([0-9a-f]+|unknown)\\)")))
        << lines[0];
    std::string top;
    // The facts may stand in any order within the first eight lines; only their being near the top
    // is required.
    for (std::size_t i = 0; i < 8 && i < lines.size(); ++i)
        top += lines[i] + "\n";
    for (const char* fact : {"audio: dummy driver", "video: offscreen driver, OpenGL", "settings: "})
        EXPECT_NE(top.find(fact), std::string::npos) << fact << " in\n" << top;
    // The path given with --config-dir must appear, which shows that the log names the settings
    // file in use and not a default one.
    EXPECT_NE(top.find((config / "settings.json").string()), std::string::npos);
    fs::remove_all(state);
}
