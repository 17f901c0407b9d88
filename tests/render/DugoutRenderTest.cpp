// The dugout as the player first sees it, drawn by the GL renderer on SDL's offscreen driver: a dim room lit
// warm by its lamp, nothing missing, nothing black where the room should be.
#include "content/scenes/Dugout.h"
#include "engine/core/Log.h"
#include "tests/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace {

using DugoutRender = testing_support::RenderTest;

int Brightness(const std::uint8_t* p) {
    return (p[0] + p[1] + p[2]) / 3;
}

TEST_F(DugoutRender, TheRoomFromTheSeatIsDimWarmAndWhole) {
    OPEN_OR_SKIP(640, 360);
    engine::LogCapture log;
    Load([](engine::Scene& s) { content::BuildDugoutScene(s); });
    const engine::Image frame = Frame(10);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 360);

    double red = 0, green = 0, blue = 0;
    int dark = 0, bright = 0, magenta = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* p = frame.Pixel(x, y);
            red += p[0], green += p[1], blue += p[2];
            dark += Brightness(p) < 6;
            bright += Brightness(p) > 200;
            magenta += p[0] > 200 && p[1] < 60 && p[2] > 200;
        }
    const int all = frame.width * frame.height;
    EXPECT_EQ(magenta, 0) << "a shader or texture is missing";
    EXPECT_LT(dark, all * 15 / 100) << "black where the room should be";
    EXPECT_LT(bright, all / 50) << "burnt out: the room should be dim";
    const double mean = (red + green + blue) / (3.0 * all);
    EXPECT_GT(mean, 15.0) << "too dark to play in";
    EXPECT_LT(mean, 110.0) << "too bright for a dugout at night";
    // Warm: lamplight on wood, red over green over blue, with blue well behind.
    EXPECT_GT(red, green * 1.15);
    EXPECT_GT(green, blue * 1.3);

    // The table in the middle of the view, under the lamp, is the brightest part; the corners are darker.
    auto regionMean = [&](int x0, int y0, int w, int h) {
        double sum = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                sum += Brightness(frame.Pixel(x, y));
        return sum / double(w * h);
    };
    const double table = regionMean(frame.width / 2 - 60, frame.height / 2 - 40, 120, 50);
    const double corners = (regionMean(0, 0, 80, 60) + regionMean(frame.width - 80, 0, 80, 60)) / 2.0;
    EXPECT_GT(table, corners * 2.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

} // namespace
