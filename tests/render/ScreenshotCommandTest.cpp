// durak --offscreen --screenshot FILE --frames N: the last frame lands in FILE, at the asked size.
#include "engine/gfx/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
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
    // The panel of languages sits at the top right: its top rows hold light text, the picture is upright.
    // Counted right of x = 200, clear of the hanging lamp, whose flicker makes its bulb bright or dim.
    int light = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 200; x < 320; ++x)
            light += image->Pixel(x, y)[0] > 100;
    EXPECT_GT(light, 100);

    const ProcessRun unwritable =
        Durak("--offscreen --scene Demo --frames 1 --no-sound --screenshot /nonexistent/dir/x.png");
    EXPECT_EQ(unwritable.code, 1) << unwritable.output;
    const ProcessRun full = Durak("--offscreen --scene Demo --size 64x64 --frames 1 --no-sound --screenshot /dev/full");
    EXPECT_EQ(full.code, 1) << full.output;
    EXPECT_NE(full.output.find("No space left on device"), std::string::npos) << full.output;
    EXPECT_NE(full.output.find("was not written"), std::string::npos) << full.output;

    // Without a display, and asked for neither --offscreen nor --headless, the game says what to do.
    const ProcessRun noDisplay =
        Durak("--frames 1", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(noDisplay.code, 1) << noDisplay.output;
    EXPECT_NE(noDisplay.output.find("no display"), std::string::npos) << noDisplay.output;
    EXPECT_NE(noDisplay.output.find("--offscreen"), std::string::npos);
    EXPECT_NE(noDisplay.output.find("--headless"), std::string::npos);
}

TEST(ScreenshotCommand, TheSameSeedAndFramesGiveTheSamePixels) {
    // A match under way, the bot playing: anything that took the wall clock's step would move the cards.
    const std::string args =
        "--offscreen --scene SampleScene --size 480x270 --no-sound --seed 3 --frames 300 --autoplay";
    std::optional<engine::Image> shots[2];
    for (int run = 0; run < 2; ++run) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("durak-repeat-" + std::to_string(::getpid()) + "-" + std::to_string(run) + ".png");
        const ProcessRun shot = Durak(args + " --screenshot " + file.string());
        if (shot.output.find("OpenGL") != std::string::npos && !std::filesystem::exists(file))
            GTEST_SKIP() << "no GL context on the offscreen driver: " << shot.output;
        shots[run] = engine::LoadPng(file.string());
        std::filesystem::remove(file);
        ASSERT_TRUE(shots[run]) << shot.output;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shots[0]->rgba.size(); i += 4)
        differing += !std::equal(&shots[0]->rgba[i], &shots[0]->rgba[i] + 4, &shots[1]->rgba[i]);
    EXPECT_EQ(differing, 0u) << "pixels that differ between two runs with the same arguments";
}

} // namespace
