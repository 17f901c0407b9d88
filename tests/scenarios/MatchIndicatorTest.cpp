// The match indicator over whole matches played through the table input: at every frame it names the
// match's trump, the deck's count and whose move it is; it says what the soldier did only when he did it,
// and that line fades; when the match ends the panel steps aside for the result screen.
#include "tests/support/MatchDriver.h"
#include "tests/support/MatchFixture.h"

#include "content/scenes/ShellUi.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/hud/MatchIndicator.h"
#include "game/hud/MatchIndicatorTexts.h"
#include "game/match/BeatedState.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/PlayerTakeCardsState.h"
#include "game/match/PlayerTurnState.h"
#include "game/shared/GameRules.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchDriver;
using testing_support::MatchFixture;
using Vorlo::Hud::MatchIndicator;
namespace Texts = Vorlo::Hud::MatchIndicatorTexts;

constexpr int FRAME_LIMIT = 60 * 60 * 20;

class MatchIndicatorScenario : public MatchFixture {
protected:
    // Whose move it is, as a player reads the table.
    [[nodiscard]] std::string ExpectedTurn() const {
        if (dealer->IsCurrent<PlayerTurnState>())
            return GameRules::PlayerAttack ? Texts::YOUR_ATTACK.english : Texts::YOUR_DEFENCE.english;
        if (dealer->IsCurrent<EnemyTurnState>()) return Texts::SOLDIERS_MOVE.english;
        if (dealer->IsCurrent<PlayerTakeCardsState>()) return Texts::YOU_TAKE.english;
        if (dealer->IsCurrent<BeatedState>()) return Texts::BEATEN.english;
        return Texts::DEALING.english;
    }
    [[nodiscard]] static std::string ExpectedDeck(std::size_t left) {
        if (left == 0) return Texts::DECK_EMPTY.english;
        if (left == 1) return Texts::DECK_ONE_CARD.english;
        return fmt::format(fmt::runtime(Texts::DECK_CARDS.english), left);
    }
    [[nodiscard]] static bool Holds(const std::vector<CardHandler*>& cards, const CardHandler* card) {
        return std::find(cards.begin(), cards.end(), card) != cards.end();
    }
};

// The seeds are chosen so that between them the soldier attacks, adds, covers, takes and lets a round go.
TEST_F(MatchIndicatorScenario, FollowsWholeMatchesFrameByFrame) {
    std::map<std::string, int> shown; // the soldier's lines, how often each appeared
    for (const std::uint64_t seed : {1003u, 1011u, 1017u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::SetGlobalSeed(seed);
        Load();
        StartMatch();
        auto* indicator = scene().FindFirst<MatchIndicator>();
        ASSERT_NE(indicator, nullptr);
        ASSERT_NE(indicator->actionText, nullptr);
        const float fullAlpha = content::shell::Palette::AMBER.a; // the line's colour as built
        MatchDriver driver(*dealer, seed);

        std::vector<CardHandler*> soldierBefore, tableBefore;
        const State* stateBefore = nullptr;
        std::string actionBefore = indicator->actionText->GetText();
        double changedAt = -1e9;
        std::size_t deckBefore = 36;
        bool laid = false, sawEmptyDeck = false, sawFading = false, sawFaded = false;
        int frame = 0;
        for (; frame < FRAME_LIMIT && !dealer->IsGameEnded(); ++frame) {
            eng->Step();
            driver.Update();
            // The frame's own look came before the match moved in it; look again at what the frame left.
            indicator->Refresh();
            const double now = eng->GetTime().UnscaledTime();
            ASSERT_EQ(indicator->trumpText->GetText(),
                      fmt::format(fmt::runtime(Texts::TRUMP.english), Texts::SuitName(GameRules::Toose).english))
                << "frame " << frame;
            ASSERT_EQ(indicator->trumpSign->GetText(), Vorlo::Root::Durak::SuitSign(GameRules::Toose));
            const std::size_t deck = dealer->CardInColoda.Count();
            ASSERT_EQ(indicator->deckText->GetText(), ExpectedDeck(deck)) << "frame " << frame;
            // Once laid out, the deck only shrinks, with every refill.
            if (laid) {
                ASSERT_LE(deck, deckBefore) << "frame " << frame;
            }
            laid |= deck == std::size_t(dealer->MaxCardsInColoda);
            deckBefore = deck;
            sawEmptyDeck |= deck == 0;
            ASSERT_EQ(indicator->turnText->GetText(), ExpectedTurn()) << "frame " << frame << ": " << driver.Describe();

            // A new line about the soldier matches what he did in this frame.
            const std::string action = indicator->actionText->GetText();
            const GameTable& t = *table;
            if (action != actionBefore) {
                ++shown[action];
                changedAt = now;
                if (action == Texts::SOLDIER_ATTACKS.english || action == Texts::SOLDIER_ADDS.english) {
                    ASSERT_FALSE(t.AttackingCards.empty());
                    EXPECT_TRUE(Holds(soldierBefore, t.AttackingCards.back())) << "laid from the soldier's hand";
                    EXPECT_EQ(action == Texts::SOLDIER_ADDS.english, !t.DefendingCards.empty())
                        << "adds only once covered";
                } else if (action == Texts::SOLDIER_COVERS.english) {
                    ASSERT_FALSE(t.DefendingCards.empty());
                    EXPECT_TRUE(Holds(soldierBefore, t.DefendingCards.back())) << "laid from the soldier's hand";
                } else if (action == Texts::SOLDIER_TAKES.english) {
                    const auto& hand = dealer->EnemyHandle.CardsInHand;
                    EXPECT_TRUE(std::any_of(tableBefore.begin(), tableBefore.end(), [&](CardHandler* c) {
                        return Holds(hand, c);
                    })) << "a card of the table went into the soldier's hand";
                } else if (action == Texts::SOLDIER_PASSES.english) {
                    EXPECT_TRUE(dealer->IsCurrent<BeatedState>());
                    EXPECT_EQ(stateBefore, dealer->GetState<EnemyTurnState>()) << "his turn handed the round over";
                    EXPECT_FALSE(GameRules::PlayerAttack) << "he was the attacker";
                } else {
                    ADD_FAILURE() << "an unknown line: " << action;
                }
            }
            actionBefore = action;
            // Full for ACTION_HOLD seconds after it appears, then fading out.
            const float alpha = indicator->actionText->color.a;
            if (now - changedAt < MatchIndicator::ACTION_HOLD - 0.05) {
                ASSERT_FLOAT_EQ(alpha, fullAlpha);
            }
            sawFading |= alpha > 0.0f && alpha < fullAlpha;
            sawFaded |= !action.empty() && alpha == 0.0f;

            soldierBefore = dealer->EnemyHandle.CardsInHand;
            tableBefore = t.CardsOnTable;
            stateBefore = dealer->CurrentState();
        }
        ASSERT_TRUE(dealer->IsGameEnded()) << driver.Describe();
        EXPECT_TRUE(laid);
        EXPECT_TRUE(sawEmptyDeck) << "the trump stays named once the deck is gone";
        EXPECT_TRUE(sawFading);
        EXPECT_TRUE(sawFaded);
        EXPECT_GT(indicator->group->alpha, 0.0f);
        eng->StepSeconds(MatchIndicator::PANEL_FADE + 0.1f);
        EXPECT_EQ(indicator->group->alpha, 0.0f) << "the result screen has the screen to itself";
    }
    for (const char* line : {Texts::SOLDIER_ATTACKS.english, Texts::SOLDIER_ADDS.english, Texts::SOLDIER_COVERS.english,
                             Texts::SOLDIER_TAKES.english, Texts::SOLDIER_PASSES.english})
        EXPECT_GT(shown[line], 0) << line;
}

} // namespace
