// The window remembered between runs: what is written is read back the same, beside the player's own
// settings; a damaged or impossible value falls back to its default alone; a display that went away, or a
// position off its display, brings the window back centred on the primary display.
#include "engine/backend/WindowSettings.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace engine;
using engine::test::TempDir;

// Writes the raw text rather than going through a store, so that a test can plant values of the
// wrong type or range. The temporary stream closes at the end of the statement, so the file is
// complete before a store opens it.
void WriteSettings(const std::filesystem::path& dir, const std::string& json) {
    std::ofstream(dir / "settings.json") << json;
}

TEST(WindowSettingsTest, APlacementComesBackAsItWasLeftAndThePlayersSettingsStay) {
    TempDir dir;
    WriteSettings(dir.Path(), R"({"SoundVolume": 0.4, "HintOn": 1, "StoryOn": 0, "LanguageKey": 3})");
    // The negative y must survive: Read does not judge a position against the screens, which is
    // the work of OnDisplays.
    const WindowPlacement left{1600, 900, 120, -40, true, 1};
    {
        // This store is gone before the next one is made, so the values checked below have come
        // from the saved file and not from memory.
        SettingsStore store(dir.Path());
        WindowSettings::Write(store, left);
        ASSERT_TRUE(store.Save());
    }
    SettingsStore store(dir.Path());
    EXPECT_EQ(WindowSettings::Read(store), left);
    EXPECT_FLOAT_EQ(store.GetFloat("SoundVolume"), 0.4f);
    EXPECT_EQ(store.GetInt("HintOn"), 1);
    // The fallback of 7 tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt("StoryOn", 7), 0);
    EXPECT_EQ(store.GetInt("LanguageKey"), 3);

    // The store still holds the position 120, -40 from the first placement. Writing one without a
    // position has to remove it, or the window would come back there instead of centred.
    WindowSettings::Write(store, WindowPlacement{800, 600, std::nullopt, std::nullopt, false, 0});
    EXPECT_FALSE(store.HasKey(WindowSettings::X_KEY)) << "a centred window keeps no position";
    EXPECT_EQ(WindowSettings::Read(store), (WindowPlacement{800, 600, std::nullopt, std::nullopt, false, 0}));
}

TEST(WindowSettingsTest, ADamagedValueFallsBackToItsDefaultAlone) {
    const WindowPlacement defaults{1280, 720, std::nullopt, std::nullopt, false, 0};
    // Width and height stand or fall together, and so do x and y, while the fullscreen flag and
    // the display are judged singly. With 1000 by 0 the whole size returns to 1280 by 720, yet the
    // position 5, 6 is kept. A flag has to be the number 1 to count as set: both 2 and a JSON true
    // give false.
    const struct {
        const char* what;
        const char* json;
        WindowPlacement expected;
    } cases[] = {
        {"nothing stored", "{}", defaults},
        {"all good",
         R"({"WindowWidth":1000,"WindowHeight":500,"WindowX":5,"WindowY":6,"WindowFullscreen":1,"WindowDisplay":2})",
         {1000, 500, 5, 6, true, 2}},
        {"a width that is text",
         R"({"WindowWidth":"wide","WindowHeight":500,"WindowFullscreen":1})",
         {1280, 720, std::nullopt, std::nullopt, true, 0}},
        {"a zero height",
         R"({"WindowWidth":1000,"WindowHeight":0,"WindowX":5,"WindowY":6})",
         {1280, 720, 5, 6, false, 0}},
        {"a side beyond any screen", R"({"WindowWidth":99999,"WindowHeight":500})", defaults},
        {"a fractional width", R"({"WindowWidth":1000.5,"WindowHeight":500})", defaults},
        {"a position without its y",
         R"({"WindowWidth":1000,"WindowHeight":500,"WindowX":5})",
         {1000, 500, std::nullopt, std::nullopt, false, 0}},
        {"a position out of int range", R"({"WindowX":1e12,"WindowY":3})", defaults},
        {"a fullscreen flag of 2",
         R"({"WindowFullscreen":2,"WindowDisplay":1})",
         {1280, 720, std::nullopt, std::nullopt, false, 1}},
        {"a negative display", R"({"WindowDisplay":-1,"WindowFullscreen":true})", defaults},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case, so that no settings file carries over from the one
        // before.
        TempDir dir;
        WriteSettings(dir.Path(), c.json);
        const SettingsStore store(dir.Path());
        EXPECT_EQ(WindowSettings::Read(store, defaults), c.expected);
    }
}

TEST(WindowSettingsTest, AWindowOffItsDisplaysComesBackCentredOnThePrimary) {
    // A laptop's screen, and a second monitor to its right.
    const std::vector<DisplayBounds> two = {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
    // The laptop's screen alone, so a stored display index of 1 no longer names anything.
    const std::vector<DisplayBounds> one = {two[0]};
    // Positions are desktop coordinates: x 2100 lies 180 pixels into the second monitor, which
    // starts at 1920. The stored display decides, so x 1900 on display 0 is rejected for showing
    // just 20 pixels there, although the rest would fall on its neighbour. At 1000, 500 an area of
    // 920 by 580 still shows, which is enough. A rejected position is dropped while size and
    // fullscreen are kept, and with no displays to compare against, the placement returns
    // unchanged.
    const struct {
        const char* what;
        WindowPlacement stored;
        std::vector<DisplayBounds> displays;
        WindowPlacement expected;
    } cases[] = {
        {"on the second monitor", {1280, 720, 2100, 100, false, 1}, two, {1280, 720, 2100, 100, false, 1}},
        {"the second monitor unplugged",
         {1280, 720, 2100, 100, true, 1},
         one,
         {1280, 720, std::nullopt, std::nullopt, true, 0}},
        {"pushed almost off the right edge",
         {1280, 720, 1900, 100, false, 0},
         two,
         {1280, 720, std::nullopt, std::nullopt, false, 0}},
        {"its title bar above the top",
         {1280, 720, 100, -30, false, 0},
         one,
         {1280, 720, std::nullopt, std::nullopt, false, 0}},
        {"partly off but reachable", {1280, 720, 1000, 500, false, 0}, one, {1280, 720, 1000, 500, false, 0}},
        {"centred stays centred",
         {1280, 720, std::nullopt, std::nullopt, false, 1},
         two,
         {1280, 720, std::nullopt, std::nullopt, false, 1}},
        {"no displays known", {1280, 720, 5000, 5000, false, 3}, {}, {1280, 720, 5000, 5000, false, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on plain values, with no store or real screen, so the result does not depend on
        // the machine running the test.
        EXPECT_EQ(WindowSettings::OnDisplays(c.stored, c.displays), c.expected);
    }
}

} // namespace
