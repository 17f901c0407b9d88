/*
 * Checks how the refill shares out the deck and which side attacks next. The tests prepare hands,
 * deck and GameRules flags, run ManualCardGiveState until a turn state takes over, then compare
 * the hands with slices of a deck order copied beforehand. That copy has to come first, because
 * dealing removes cards from the deck. GameRules is static state shared by all rows, so each row
 * sets the flags its result depends on.
 */
#include "tests/support/MatchFixture.h"

#include "game/match/EnemyTurnState.h"
#include "game/match/ManualCardGiveState.h"
#include "game/match/PlayerTurnState.h"
#include "game/shared/GameRules.h"
#include "game/shared/MainEventBus.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;
using CT = CardTypes;
using MT = MastTypes;

class Refill : public MatchFixture {
protected:
    void SetUp() override { Load(); }
    // Front to back as the deck stores them: cards are dealt from the back, and the trump card
    // sits at the front.
    std::vector<CardHandler*> DeckOrder() const {
        std::vector<CardHandler*> order;
        for (const auto& e : dealer->CardInColoda.Entries())
            order.push_back(e.second);
        return order;
    }
    // Runs the refill as a fresh change and stops once the next turn is the current state.
    void RunRefill() {
        dealer->StartTask(dealer->SetState(dealer->GetState<ManualCardGiveState>()));
        // Up to 1800 frames, which is 30 seconds of play at 60 frames a second.
        for (int frame = 0; frame < 60 * 30; ++frame) {
            Frames(1);
            // Returns as soon as the turn is current, while that turn's Enter may still be
            // running. A caller that wants another change has to wait for IsTranslating to clear
            // first.
            if (dealer->IsCurrent<PlayerTurnState>() || dealer->IsCurrent<EnemyTurnState>()) return;
        }
        // FAIL leaves only this helper; the calling test carries on with its own checks.
        FAIL() << "the refill never handed over";
    }
    // Tests membership by pointer and ignores the order in the hand. An empty list is held by
    // every hand, so rows that deal nothing rely on the size checks.
    static bool Holds(const std::vector<CardHandler*>& hand, const std::vector<CardHandler*>& cards) {
        return std::all_of(cards.begin(), cards.end(),
                           [&hand](CardHandler* c) { return std::find(hand.begin(), hand.end(), c) != hand.end(); });
    }
};

struct RefillCase {
    const char* name;
    int deck;
    int playerHand;
    int enemyHand;
    bool playerAttacks;
    int attackerGets; // from the end of the deck, then the defender from what is left
    int defenderGets;
};

TEST_F(Refill, DealsTheAttackerFirstFromTheEndOfTheDeck) {
    // A side is filled up to six. When both are short and the deck cannot cover them, the rows
    // expect it to be halved, with the odd card going to the attacker: 9 cards for two empty hands
    // give 5 and 4, not 6 and 3. When only one side is short it may take everything, as with the
    // deck of 3.
    const RefillCase cases[] = {
        {"deck of 5, needs 3 and 4, the player attacks", 5, 3, 2, true, 3, 2},
        {"deck of 5, needs 3 and 4, the opponent attacks", 5, 2, 3, false, 3, 2},
        {"deck of 9, both hands empty", 9, 0, 0, true, 5, 4},
        {"deck of 9, both hands empty, the opponent attacks", 9, 0, 0, false, 5, 4},
        {"deck of 20, only the defender is short", 20, 6, 2, true, 0, 4},
        {"deck of 3, only one side needs cards", 3, 6, 2, false, 3, 0},
        {"empty deck", 0, 2, 2, true, 0, 0},
    };
    for (const RefillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        ActivateController();
        FillDeck(c.deck);
        // Repeating one face is harmless here, because the shares are compared by card object, not
        // by rank and suit.
        for (int i = 0; i < c.playerHand; ++i)
            dealer->PlayerHandle.CardsInHand.push_back(MakeCard(CT::ACE, MT::HEART));
        for (int i = 0; i < c.enemyHand; ++i)
            dealer->EnemyHandle.CardsInHand.push_back(MakeCard(CT::ACE, MT::SPADE));
        GameRules::PlayerAttack = c.playerAttacks;
        // With IsBeated false the attack stays with the side set in PlayerAttack; a beaten round
        // would pass it to the other side.
        GameRules::IsBeated = false;
        const std::vector<CardHandler*> deck = DeckOrder();
        // For a deck of 5 shared 3 and 2, the attacker's slice is indices 2 to 4 and the
        // defender's is 0 and 1.
        const std::vector<CardHandler*> attackerShare(deck.end() - c.attackerGets, deck.end());
        const std::vector<CardHandler*> defenderShare(deck.end() - c.attackerGets - c.defenderGets,
                                                      deck.end() - c.attackerGets);

        RunRefill();
        const auto& attacker = c.playerAttacks ? dealer->PlayerHandle.CardsInHand : dealer->EnemyHandle.CardsInHand;
        const auto& defender = c.playerAttacks ? dealer->EnemyHandle.CardsInHand : dealer->PlayerHandle.CardsInHand;
        const int attackerBefore = c.playerAttacks ? c.playerHand : c.enemyHand;
        const int defenderBefore = c.playerAttacks ? c.enemyHand : c.playerHand;
        EXPECT_EQ(int(attacker.size()), attackerBefore + c.attackerGets);
        EXPECT_EQ(int(defender.size()), defenderBefore + c.defenderGets);
        EXPECT_TRUE(Holds(attacker, attackerShare));
        EXPECT_TRUE(Holds(defender, defenderShare));
        EXPECT_EQ(int(dealer->CardInColoda.Count()), c.deck - c.attackerGets - c.defenderGets);
    }
}

TEST_F(Refill, TheFirstDealGivesSixToTheFirstAttackerThenSixToTheOther) {
    StartMatch();
    for (int frame = 0; frame < 600 && !dealer->IsCurrent<ManualCardGiveState>(); ++frame)
        Frames(1);
    ASSERT_TRUE(dealer->IsCurrent<ManualCardGiveState>());
    const std::vector<CardHandler*> deck = DeckOrder();
    // Finding all 36 cards shows that the order was copied before the first card left the deck.
    ASSERT_EQ(deck.size(), 36u);
    const bool playerAttacks = GameRules::PlayerAttack;
    for (int frame = 0; frame < 600 && dealer->IsCurrent<ManualCardGiveState>(); ++frame)
        Frames(1);
    const auto& attacker = playerAttacks ? dealer->PlayerHandle.CardsInHand : dealer->EnemyHandle.CardsInHand;
    const auto& defender = playerAttacks ? dealer->EnemyHandle.CardsInHand : dealer->PlayerHandle.CardsInHand;
    // The last six cards, indices 30 to 35, go to the attacker, and the six before them, 24 to 29,
    // to the other side.
    EXPECT_TRUE(Holds(attacker, {deck.end() - 6, deck.end()}));
    EXPECT_TRUE(Holds(defender, {deck.end() - 12, deck.end() - 6}));
    EXPECT_EQ(dealer->CardInColoda.First().second, deck.front()); // the trump card is dealt last
    EXPECT_EQ(playerAttacks, dealer->IsCurrent<PlayerTurnState>());
}

// One way a round can end and what must follow. A beaten attack swaps the attacker, otherwise the
// attacker stays, so playerAttackAfter differs from playerAttack exactly when isBeated is true.
struct DecisionCase {
    bool isBeated;
    bool playerAttack;
    bool playerTurnNext;
    bool playerAttackAfter;
    bool wasBeatedAfter;
};

TEST_F(Refill, TheNextAttackerFollowsFromHowTheRoundEnded) {
    const DecisionCase cases[] = {
        {true, true, false, false, false},   // the player's attack was beaten: the opponent attacks
        {true, false, true, true, true},     // the player beat the opponent's attack: the player attacks
        {false, true, true, true, false},    // first round with the player first, or the opponent took
        {false, false, false, false, false}, // first round with the opponent first, or the player took
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "IsBeated " << c.isBeated << ", PlayerAttack " << c.playerAttack);
        Load();
        ActivateController();
        GivePlayer({{CT::SIX, MT::CLUB}, {CT::SEVEN, MT::CLUB}});
        GiveEnemy({{CT::SIX, MT::HEART}, {CT::SEVEN, MT::HEART}});
        GameRules::IsBeated = c.isBeated;
        GameRules::PlayerAttack = c.playerAttack;
        // Starts from the opposite of the expected value, so a refill that never writes the flag
        // fails the check below.
        GameRules::WasBeated = !c.wasBeatedAfter;
        RunRefill();
        EXPECT_EQ(dealer->IsCurrent<PlayerTurnState>(), c.playerTurnNext);
        EXPECT_FALSE(GameRules::IsBeated);
        EXPECT_EQ(GameRules::PlayerAttack, c.playerAttackAfter);
        // Leaves out the row where the player attacks and nothing was beaten; WasBeated is not
        // checked there.
        if (c.isBeated || !c.playerAttack) {
            EXPECT_EQ(GameRules::WasBeated, c.wasBeatedAfter);
        }
    }
}

TEST_F(Refill, TheSecondRefillOfAMatchWithHintsQueuesItsHintsOnce) {
    for (bool hints : {false, true}) {
        Load({}, hints);
        ActivateController();
        std::vector<std::string> shown;
        // Declared after the vector its callback writes to, so it is destroyed before that vector.
        auto listening = Vorlo::Root::MainEventBus::AddHint.Subscribe(
            [&shown](const Vorlo::Root::MainEventBus::Hint& h) { shown.push_back(h.Text); });
        GivePlayer({{CT::SIX, MT::CLUB}});
        GiveEnemy({{CT::SIX, MT::HEART}});
        GameRules::PlayerAttack = true;
        // Three refills in one match, so hints queued again by a later one would show up as extra
        // entries.
        for (int refill = 0; refill < 3; ++refill) {
            RunRefill();
            while (dealer->IsTranslating())
                Frames(1); // the player's turn settles before the next refill
        }
        // Removes every copy of that text, so the comparison covers only the refill's hints, in
        // the order they were raised.
        std::erase(shown, "hint.seven"); // the player's first attacking turn queues its own hint
        const std::vector<std::string> expected{"hint.six", "hint.twelve", "hint.thirteen"};
        EXPECT_EQ(shown, hints ? expected : std::vector<std::string>{});
        // Refills are counted with hints on or off. The second pass expects 3 again, not 6,
        // because Load starts a new match.
        EXPECT_EQ(dealer->GetState<ManualCardGiveState>()->EntryCount(), 3);
    }
}

} // namespace
