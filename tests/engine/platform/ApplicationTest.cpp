/*
 * Checks that a quit request latches: asking twice leaves the flag set but calls the callback a
 * single time.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ApplicationTest, AQuitRequestIsSeenOnce) {
    Application app;
    int calls = 0;
    app.onQuitRequested = [&] { ++calls; };
    EXPECT_FALSE(app.QuitRequested());
    app.RequestQuit();
    app.RequestQuit();
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace engine
