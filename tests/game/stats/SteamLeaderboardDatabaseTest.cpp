/*
 * Checks the static leaderboard counters and the text components that show them. The counters
 * belong to no object and outlive a test, so each test using them calls Init first. The receiver
 * test fills them before the first frame, since the receivers take their text then and ignore
 * later changes. The last test checks the ratio's formatting alone, under another locale.
 */
#include "game/stats/SteamLeaderboardDatabase.h"

#include <gtest/gtest.h>

using Vorlo::SteamLeaderboardDatabase;

TEST(SteamLeaderboardDatabase, CountersAndRatio) {
    SteamLeaderboardDatabase::Init();
    SteamLeaderboardDatabase::UpdateWR();
    EXPECT_EQ(SteamLeaderboardDatabase::GetWinRatio(), 0.0); // no match: 0, not a division by zero

    for (int i = 0; i < 3; ++i)
        SteamLeaderboardDatabase::UpdatePTS(-25);
    EXPECT_EQ(SteamLeaderboardDatabase::GetPTS(), -75);

    SteamLeaderboardDatabase::UpdateWins();
    SteamLeaderboardDatabase::UpdateWins();
    SteamLeaderboardDatabase::UpdateLoses();
    // Two wins and one loss give 2 / 3. UpdateWR is not called again here, so the ratio must
    // follow the counters without it.
    EXPECT_NEAR(SteamLeaderboardDatabase::GetWinRatio(), 2.0 / 3.0, 1e-12);
    EXPECT_EQ(SteamLeaderboardDatabase::GetWinStreak(), 0); // the shown streak never follows

    SteamLeaderboardDatabase::Init();
    EXPECT_EQ(SteamLeaderboardDatabase::GetPTS(), 0);
    EXPECT_EQ(SteamLeaderboardDatabase::GetWins(), 0);
    EXPECT_EQ(SteamLeaderboardDatabase::GetLoses(), 0);
}

#include "engine/ui/Text.h"
#include "game/stats/Receivers.h"
#include "tests/TestEngine.h"

#include <clocale>

class ReceiversTest : public testing_support::EngineTest {};

TEST_F(ReceiversTest, EachReceiverShowsItsCounterOnce) {
    SteamLeaderboardDatabase::Init();
    SteamLeaderboardDatabase::UpdatePTS(-75);
    SteamLeaderboardDatabase::UpdateWins();
    SteamLeaderboardDatabase::UpdateLoses();
    // The pointer argument serves only to deduce the receiver's type and is never read, which is
    // why the callers pass null. The text is added before the receiver, on the same object.
    auto make = [&]<class R>(R*) {
        engine::SceneObject* o = Make("receiver");
        engine::ui::Text* text = o->AddComponent<engine::ui::Text>();
        o->AddComponent<R>();
        return text;
    };
    engine::ui::Text* pts = make(static_cast<Vorlo::PTSReceiver*>(nullptr));
    engine::ui::Text* ratio = make(static_cast<Vorlo::Assets::Game::Scripts::Menu::WinRatioReceiver*>(nullptr));
    engine::ui::Text* streak = make(static_cast<Vorlo::Assets::Game::Scripts::Menu::WinStreakReceiver*>(nullptr));
    Frames(1);
    EXPECT_EQ(pts->GetText(), "-75");
    // One win and one loss make 0.5, shown with two decimals.
    EXPECT_EQ(ratio->GetText(), "0.50");
    EXPECT_EQ(streak->GetText(), "0");
    SteamLeaderboardDatabase::UpdatePTS(-25);
    Frames(1);
    EXPECT_EQ(pts->GetText(), "-75"); // formatted once, on the first frame
    // Leaves the shared counters at zero for whichever test runs next.
    SteamLeaderboardDatabase::Init();
}

TEST(WinRatioFormat, AlwaysAFullStopWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = old ? old : "C";
    // If this locale is not installed, the call fails and changes nothing; the checks below then
    // run under the locale already set.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a comma locale, where installed
    EXPECT_EQ(Vorlo::Game::Stats::Detail::FormatRatio(0.5), "0.50");
    EXPECT_EQ(Vorlo::Game::Stats::Detail::FormatRatio(2.0 / 3.0), "0.67");
    EXPECT_EQ(Vorlo::Game::Stats::Detail::FormatRatio(0.0), "0.00");
    // The locale belongs to the whole process, so it is put back for the other tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
}
