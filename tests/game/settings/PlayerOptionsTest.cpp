// The player's options in the settings store: defaults that leave the game as it is, each change stored at
// once and announced, a damaged value read as its default, and the text form a command line and a recording
// use.
#include "game/settings/PlayerOptions.h"

#include "engine/platform/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/settings/PlayerOptionsStore.h"
#include "game/settings/UserSettings.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using namespace Vorlo::Assets::Game::Scripts::Localization;

class PlayerOptionsTest : public testing_support::EngineTest {};

TEST_F(PlayerOptionsTest, AFirstRunChangesNothingAndEveryChangeIsStoredAtOnceAndAnnounced) {
    UserSettings settings(eng->Settings());
    const PlayerOptions& first = settings.Options();
    EXPECT_EQ(first, PlayerOptions{});
    EXPECT_FALSE(first.fourColourDeck || first.highContrastCards || first.playableAssist || first.explainRefusals);
    // These four are factors, and 1 is the neutral value for each: full motion, full blackout,
    // normal pace and unscaled interface.
    EXPECT_EQ(first.MotionFactor(), 1.0f);
    EXPECT_EQ(first.BlackoutAlpha(), 1.0f);
    EXPECT_EQ(first.Pace(), 1.0f);
    EXPECT_EQ(first.UiScale(), 1.0f);

    int announced = 0;
    engine::Subscription heard = UserSettings::OptionsChanged.Subscribe([&](const PlayerOptions&) { ++announced; });
    // The four flags and the size move away from their defaults (false and 100), so a field that
    // was not stored would show up in the comparison with the reopened store.
    PlayerOptions chosen;
    chosen.fourColourDeck = chosen.highContrastCards = chosen.playableAssist = chosen.explainRefusals = true;
    chosen.motion = MotionLevel::Off;
    chosen.speed = AnimationSpeed::Fastest;
    chosen.uiScalePercent = 175;
    settings.SetOptions(chosen);
    // Several fields changed in one call, yet listeners hear of it once, not once per field.
    EXPECT_EQ(announced, 1);
    EXPECT_FLOAT_EQ(eng->Ui().Scale(), 1.75f) << "the interface size applies at once";

    // The first store is still open and no save was asked for, so the second can find the values
    // only if SetOptions wrote them out itself.
    engine::SettingsStore reopened(configDir); // the next run finds it on disk
    EXPECT_EQ(PlayerOptionsStore::Read(reopened), chosen);
    EXPECT_TRUE(settings.HintOn()) << "the basic settings keep their own keys";
}

TEST_F(PlayerOptionsTest, ADamagedValueReadsAsItsDefaultAndCostsOnlyItself) {
    engine::SettingsStore& store = eng->Settings();
    struct Case {
        const char* key;
        int stored;
    };
    // The numbers lie outside what each key accepts: a flag takes neither 2 nor -5, and the size
    // refuses 74 and 201 while 175 is accepted above.
    for (const Case c : {Case{PlayerOptionsStore::FOUR_COLOUR_KEY, 2}, Case{PlayerOptionsStore::MOTION_KEY, 3},
                         Case{PlayerOptionsStore::MOTION_KEY, -1}, Case{PlayerOptionsStore::SPEED_KEY, 7},
                         Case{PlayerOptionsStore::UI_SCALE_KEY, 74}, Case{PlayerOptionsStore::UI_SCALE_KEY, 201},
                         Case{PlayerOptionsStore::ASSIST_KEY, -5}}) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Clears the previous case, so the store holds exactly one damaged key and one sound one.
        store.DeleteAll();
        // With this set, the expected result differs from plain defaults, so a reader that dropped
        // all options because of one bad value would fail.
        store.SetInt(PlayerOptionsStore::HIGH_CONTRAST_KEY, 1); // a sound neighbour
        store.SetInt(c.key, c.stored);
        const PlayerOptions read = PlayerOptionsStore::Read(store);
        PlayerOptions expected;
        expected.highContrastCards = true;
        EXPECT_EQ(read, expected);
    }
    store.DeleteAll();
    // The stored type counts as well as the range: 1.5 becomes neither 150 nor 1 but the default
    // of 100.
    store.SetFloat(PlayerOptionsStore::UI_SCALE_KEY, 1.5f); // a fraction where a per-cent count belongs
    EXPECT_EQ(PlayerOptionsStore::Read(store).uiScalePercent, 100);
}

TEST_F(PlayerOptionsTest, TheTextFormReadsBackWhatItWritesAndRefusesWhatItDoesNotKnow) {
    PlayerOptions o;
    // Each call changes one field of o and keeps the others, so the four together build the value
    // checked below.
    EXPECT_TRUE(ParsePlayerOption("speed=fastest", o));
    EXPECT_TRUE(ParsePlayerOption("motion=reduced", o));
    EXPECT_TRUE(ParsePlayerOption("ui-scale=125", o));
    EXPECT_TRUE(ParsePlayerOption("four-colour=on", o));
    EXPECT_EQ(o.speed, AnimationSpeed::Fastest);
    EXPECT_EQ(o.motion, MotionLevel::Reduced);
    EXPECT_EQ(o.uiScalePercent, 125);
    EXPECT_TRUE(o.fourColourDeck);
    PlayerOptions back;
    // back starts from the defaults, so the text has to carry each field that differs from them
    // for the comparison to hold.
    ASSERT_TRUE(ParsePlayerOptionList(FormatPlayerOptions(o), back));
    EXPECT_EQ(back, o);

    // The refusals cover an unknown word, a number out of range, trailing characters, a missing
    // number, an unknown name, a missing equals sign and an empty name. None of them may touch o.
    const PlayerOptions before = o;
    for (const char* bad :
         {"speed=slow", "ui-scale=250", "ui-scale=12x", "ui-scale=", "assist=yes", "colour=on", "assist", "=on"})
        EXPECT_FALSE(ParsePlayerOption(bad, o)) << bad;
    // The good entry stands before the bad one, so applying entries to o one by one would leave
    // assist changed and fail the comparison below.
    EXPECT_FALSE(ParsePlayerOptionList("assist=on,speed=slow", o)) << "a list is taken whole or not at all";
    EXPECT_EQ(o, before);
}

} // namespace
