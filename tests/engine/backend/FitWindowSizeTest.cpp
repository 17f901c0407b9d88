// The window's size on a screen too small for it: scaled down into the display's usable area with the
// asked aspect, never beyond it, and left alone when it fits.
#include "engine/backend/SdlBackend.h"

#include <gtest/gtest.h>

namespace {

TEST(FitWindowSize, ALargerWindowShrinksIntoTheAreaKeepingItsAspect) {
    struct Case {
        const char* what;
        int width, height, areaWidth, areaHeight;
        int fitWidth, fitHeight;
    } const cases[] = {
        {"fits: unchanged", 1280, 720, 1920, 1050, 1280, 720},
        {"exactly the area", 1280, 720, 1280, 720, 1280, 720},
        {"1080p on 1366x728 usable: the height limits", 1920, 1080, 1366, 728, 1294, 728},
        {"1080p on a 1280x1024 screen: the width limits", 1920, 1080, 1280, 1024, 1280, 720},
        {"too tall only", 800, 1200, 1920, 1000, 666, 1000},
        {"no area known: unchanged", 1920, 1080, 0, 0, 1920, 1080},
        {"a tiny area keeps a pixel", 4000, 10, 100, 100, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [w, h] = engine::FitWindowSize(c.width, c.height, c.areaWidth, c.areaHeight);
        EXPECT_EQ(w, c.fitWidth);
        EXPECT_EQ(h, c.fitHeight);
        if (c.areaWidth > 0) {
            EXPECT_LE(w, c.areaWidth);
            EXPECT_LE(h, c.areaHeight);
        }
    }
}

} // namespace
