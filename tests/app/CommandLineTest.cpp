#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
    int code;
    std::string output;
};

// Runs the built game with arguments (stdout and stderr together) and returns its exit code; env, when
// given, is what env(1) is told before the program (variables to unset or set).
RunResult Durak(const std::string& args, const std::string& env = {}) {
    const std::string command =
        (env.empty() ? "" : "env " + env + " ") + std::string(DURAK_BINARY) + " " + args + " 2>&1";
    RunResult r { -1, {} };
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf {};
    while (std::fgets(buf.data(), int(buf.size()), p)) r.output += buf.data();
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

// A scene name is checked before a window is opened: without a display the mistyped name is what the game
// reports, not the missing display it would have met opening the window.
TEST(CommandLine, AnUnknownSceneIsReportedBeforeAnythingOpens) {
    const RunResult r = Durak("--scene Bogus --frames 1", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("no scene is named 'Bogus'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("SampleScene"), std::string::npos) << "the scenes there are are named";
    EXPECT_EQ(r.output.find("display"), std::string::npos) << r.output;
}
