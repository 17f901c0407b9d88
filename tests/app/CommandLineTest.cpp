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

// Runs the built game with arguments (stdout and stderr together) and returns its exit code.
RunResult Durak(const std::string& args) {
    const std::string command = std::string(DURAK_BINARY) + " " + args + " 2>&1";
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
    EXPECT_NE(badScene.code, 0);
    EXPECT_NE(badScene.output.find("Nowhere"), std::string::npos);
}
