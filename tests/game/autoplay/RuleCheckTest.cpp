// The autoplay's referee on positions laid by hand: each round is laid on the table, then ended the way the
// beaten pile or a take ends it, and the referee's verdict is read.
#include "tests/support/MatchFixture.h"

#include "game/autoplay/RuleCheck.h"
#include "game/match/BeatedState.h"
#include "game/shared/GameRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;
using Vorlo::Bot::RuleCheck;
using CT = CardTypes;
using MT = MastTypes;

enum class End { Pile, DefenderTakes, AttackerTakes };

struct RoundCase {
    const char* name;
    bool playerAttacks;
    bool coverBeats;   // the cover laid on the first attack beats it (else a lower card of its suit)
    bool secondAttack; // a second attack, left uncovered
    End end;
    const char* broken; // a piece of the one verdict expected, or null for none
};

class RuleCheckTest : public MatchFixture {};

TEST_F(RuleCheckTest, JudgesEachRoundAsItLeavesTheTable) {
    const RoundCase cases[] = {
        {"every attack covered, to the pile", true, true, false, End::Pile, nullptr},
        {"an attack uncovered, to the pile", true, true, true, End::Pile, "1 uncovered attack (EIGHT of CLUB)"},
        {"the player defends, an attack uncovered, to the pile", false, true, true, End::Pile, "uncovered"},
        {"the soldier takes the whole table", true, true, true, End::DefenderTakes, nullptr},
        {"the player takes the whole table", false, true, true, End::DefenderTakes, nullptr},
        {"the table goes to the attacker's hand", true, true, true, End::AttackerTakes, "defender's"},
        {"a cover that does not beat", true, false, false, End::Pile, "without beating it"},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        ActivateController();
        GameRules::Toose = MT::SPADE;
        GameRules::PlayerAttack = c.playerAttacks;
        RuleCheck check;
        CardHandler* first = Attack(CT::SEVEN, MT::HEART);
        EXPECT_TRUE(check.AfterFrame(*dealer).empty());
        Defend(first, c.coverBeats ? CT::NINE : CT::SIX, MT::HEART);
        if (c.secondAttack) Attack(CT::EIGHT, MT::CLUB);
        EXPECT_TRUE(check.AfterFrame(*dealer).empty()); // the round goes on

        const std::vector<CardHandler*> round = table->CardsOnTable;
        std::vector<CardHandler*>& soldier = dealer->EnemyHandle.CardsInHand;
        std::vector<CardHandler*>& player = dealer->PlayerHandle.CardsInHand;
        for (CardHandler* card : round) {
            if (c.end == End::Pile) dealer->GetState<BeatedState>()->beatedCards.push_back(card);
            if (c.end == End::DefenderTakes) (c.playerAttacks ? soldier : player).push_back(card);
            if (c.end == End::AttackerTakes) (c.playerAttacks ? player : soldier).push_back(card);
        }
        table->ResetAllTable();
        const std::vector<std::string> broken = check.AfterFrame(*dealer);
        EXPECT_EQ(check.RoundsJudged(), 1);
        if (!c.broken) {
            EXPECT_TRUE(broken.empty()) << broken.front();
        } else {
            ASSERT_EQ(broken.size(), 1u);
            EXPECT_NE(broken.front().find(c.broken), std::string::npos) << broken.front();
        }
        EXPECT_TRUE(check.AfterFrame(*dealer).empty()); // judged once
    }
}

TEST_F(RuleCheckTest, TheBeatRuleInItsOwnWords) {
    using F = RuleCheck::Face;
    struct Case {
        F cover, attack;
        bool beats;
    } const cases[] = {
        {{CT::NINE, MT::HEART}, {CT::SEVEN, MT::HEART}, true},   // higher, same suit
        {{CT::SEVEN, MT::HEART}, {CT::SEVEN, MT::HEART}, false}, // equal rank
        {{CT::TWO, MT::SPADE}, {CT::ACE, MT::HEART}, true},      // any trump on a plain card
        {{CT::ACE, MT::HEART}, {CT::TWO, MT::SPADE}, false},     // a plain card on a trump
        {{CT::KING, MT::SPADE}, {CT::QUEEN, MT::SPADE}, true},   // trump on a lower trump
        {{CT::ACE, MT::CLUB}, {CT::SIX, MT::DIAMOND}, false},    // another plain suit
    };
    for (const Case& c : cases)
        EXPECT_EQ(RuleCheck::Beats(c.cover, c.attack, MT::SPADE), c.beats)
            << ToString(c.cover.rank) << " " << ToString(c.cover.suit) << " on " << ToString(c.attack.rank) << " "
            << ToString(c.attack.suit);
}

} // namespace
