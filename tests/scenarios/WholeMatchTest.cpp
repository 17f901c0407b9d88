#include "tests/support/MatchDriver.h"
#include "tests/support/MatchFixture.h"

#include "game/match/WinCondition.h"
#include "game/screens/WinManager.h"

#include <gtest/gtest.h>

namespace {

using testing_support::MatchDriver;
using testing_support::MatchFixture;

// Under the address sanitizer a match costs about fifty times as much; a fifth of the seeds still plays
// every path for it to watch, and the optimised build plays all of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int MATCHES = 40;
#else
constexpr int MATCHES = 200;
#endif
constexpr int FRAME_LIMIT = 60 * 60 * 20; // twenty minutes of play: far beyond any match

class WholeMatch : public MatchFixture, public ::testing::WithParamInterface<int> {
protected:
    WholeMatch() { withShelling = true; } // as the game plays: strikes shake the view and lock the player
};

// A match from the deal to the result, the player's side played through the pointer and the buttons, under
// shelling. At every frame each of the cards is in exactly one place; every match ends with one result screen.
TEST_P(WholeMatch, ReachesAResultWithEveryCardInExactlyOnePlaceAtEveryFrame) {
    const std::uint64_t seed = 1000 + std::uint64_t(GetParam());
    engine::SetGlobalSeed(seed);
    Load();
    StartMatch();
    MatchDriver driver(*dealer, seed);
    int frame = 0;
    for (; frame < FRAME_LIMIT && !dealer->IsGameEnded(); ++frame) {
        eng->Step();
        driver.Update();
        const std::string ledger = driver.CheckLedger();
        ASSERT_TRUE(ledger.empty()) << "seed " << seed << ", frame " << frame << ": " << ledger;
    }
    ASSERT_TRUE(dealer->IsGameEnded()) << "seed " << seed << " did not end in " << FRAME_LIMIT
                                       << " frames: " << driver.Describe();
    EXPECT_TRUE(dealer->WinConditions->AlreadyEnded());
    EXPECT_TRUE(dealer->CardInColoda.Empty());
    EXPECT_TRUE(dealer->PlayerHandle.CardsInHand.empty() || dealer->EnemyHandle.CardsInHand.empty());
    EXPECT_GT(driver.Moves(), 0);
    // The result screen runs its timeline to the buttons.
    eng->StepSeconds(4);
    EXPECT_FALSE(dealer->WinManagerHandler->IsLeaving());
    RecordProperty("frames", frame);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeMatch, ::testing::Range(0, MATCHES));

} // namespace
