// durak --offscreen --screenshot FILE --frames N: the last frame lands in FILE, at the asked size.
#include "engine/gfx/Image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ProcessRun {
    int code{-1};
    std::string output;
};

ProcessRun Durak(const std::string& args, const std::string& environment = "SDL_AUDIODRIVER=dummy") {
    const std::string command = "env " + environment + " " + std::string(DURAK_BINARY) + " " + args + " 2>&1";
    ProcessRun r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), p))
        r.output += buffer.data();
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(ScreenshotCommand, OffscreenRunWritesTheLastFrameAndNoDisplayIsExplained) {
    const auto file = std::filesystem::temp_directory_path() / ("durak-shot-" + std::to_string(::getpid()) + ".png");
    const ProcessRun shot =
        Durak("--offscreen --scene Demo --size 320x200 --frames 3 --no-sound --screenshot " + file.string());
    if (shot.code != 0 && shot.output.find("OpenGL") != std::string::npos)
        GTEST_SKIP() << "no GL context on the offscreen driver: " << shot.output;
    ASSERT_EQ(shot.code, 0) << shot.output;
    const auto image = engine::LoadPng(file.string());
    std::filesystem::remove(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 320);
    EXPECT_EQ(image->height, 200);
    // The panel of languages sits at the top right: the top rows hold light text, the picture is upright.
    int light = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 160; x < 320; ++x)
            light += image->Pixel(x, y)[0] > 150;
    EXPECT_GT(light, 20);

    const ProcessRun unwritable =
        Durak("--offscreen --scene Demo --frames 1 --no-sound --screenshot /nonexistent/dir/x.png");
    EXPECT_EQ(unwritable.code, 1) << unwritable.output;

    // Without a display, and asked for neither --offscreen nor --headless, the game says what to do.
    const ProcessRun noDisplay =
        Durak("--frames 1", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(noDisplay.code, 1) << noDisplay.output;
    EXPECT_NE(noDisplay.output.find("no display"), std::string::npos) << noDisplay.output;
    EXPECT_NE(noDisplay.output.find("--offscreen"), std::string::npos);
    EXPECT_NE(noDisplay.output.find("--headless"), std::string::npos);
}

} // namespace
