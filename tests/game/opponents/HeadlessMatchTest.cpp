// The headless match: the table's rules without a scene. Whole matches keep every card in exactly one place
// and end; moves the rules forbid are refused and change nothing.
#include "game/opponents/HeadlessMatch.h"
#include "game/opponents/SimpleOpponents.h"
#include "game/opponents/SoldierOpponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

using namespace Vorlo::Opponents;
using CT = CardTypes;
using MT = MastTypes;

// The same seed gives the same deal on one standard library, so the seed printed by a failing
// assertion is enough to play that match again.
std::vector<CardFace> Shuffled(std::uint64_t seed) {
    std::vector<CardFace> deck = FullDeck(CT::SIX);
    std::mt19937_64 random(seed);
    std::shuffle(deck.begin(), deck.end(), random);
    return deck;
}

// Every card of the 36 is in exactly one place.
std::string Conservation(const HeadlessMatch& m) {
    // A multiset keeps duplicates, so a card held in two places raises the total or its own count
    // instead of vanishing. The known lists are left out because they repeat cards that already
    // lie in a hand.
    std::multiset<CardFace> all(m.deck.begin(), m.deck.end());
    for (const auto* place : {&m.hands[0], &m.hands[1], &m.attacks, &m.defences, &m.pile})
        all.insert(place->begin(), place->end());
    if (all.size() != 36) return "holds " + std::to_string(all.size()) + " cards";
    for (CardFace c : FullDeck(CT::SIX))
        if (all.count(c) != 1) return Name(c) + " is not in exactly one place";
    // The empty string means all is well; any other result is the text that the failed assertion
    // prints.
    return {};
}

TEST(HeadlessMatch, WholeMatchesConserveTheCardsAndEndWithAWinner) {
    int ended = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        HeadlessMatch m(Shuffled(seed), int(seed % 2));
        ASSERT_EQ(m.hands[0].size(), 6u);
        ASSERT_EQ(m.hands[1].size(), 6u);
        EXPECT_EQ(m.deck.size(), 24u);
        SoldierOpponent soldier(seed);
        RandomOpponent random(seed);
        while (m.phase != HeadlessMatch::Phase::Over) {
            // A match that never ends fails here instead of hanging the test run.
            ASSERT_LT(m.Decisions(), 2000);
            // The soldier plays seat 0 when the seed divides by three and seat 1 otherwise: with
            // seed 3 he moves when ToMove() is 0, with seed 4 when it is 1. The cast gives both
            // branches the common type Opponent.
            Opponent& side = (m.ToMove() == 0) == (seed % 3 == 0) ? static_cast<Opponent&>(soldier) : random;
            const PublicView v = m.ViewFor(m.ToMove());
            const bool ok = m.phase == HeadlessMatch::Phase::Attack ? m.ApplyAttack(side.Attack(v))
                                                                    : m.ApplyDefence(side.Defend(v));
            ASSERT_TRUE(ok) << "seed " << seed;
            ASSERT_EQ(Conservation(m), "") << "seed " << seed << " after " << m.Decisions();
            // The table holds at most five attacks, and never more open ones than the defender holds cards.
            ASSERT_LE(m.attacks.size(), 5u);
            if (m.phase == HeadlessMatch::Phase::Defence) {
                // The sizes are unsigned, so more defences than attacks would wrap to a huge
                // number and fail here too.
                ASSERT_LE(m.attacks.size() - m.defences.size(), m.hands[std::size_t(1 - m.attacker)].size());
            }
        }
        EXPECT_TRUE(m.deck.empty());
        // DRAW is tested first so that it is not used as an index into the hands.
        EXPECT_TRUE(m.Winner() == HeadlessMatch::DRAW || m.hands[std::size_t(m.Winner())].empty());
        ++ended;
    }
    EXPECT_EQ(ended, 60);
}

// A position by hand: the trump is spades, seat 0 attacks, and the deck still holds cards.
HeadlessMatch Position() {
    HeadlessMatch m;
    m.trump = MT::SPADE;
    // Cards are drawn from the back: the six of diamonds goes first, and the trump card at the
    // front goes last.
    m.deck = {{CT::ACE, MT::SPADE}, {CT::SIX, MT::DIAMOND}};
    m.hands[0] = {{CT::SEVEN, MT::HEART}, {CT::SEVEN, MT::CLUB}, {CT::NINE, MT::CLUB}, {CT::KING, MT::HEART}};
    m.hands[1] = {{CT::EIGHT, MT::HEART}, {CT::SIX, MT::SPADE}};
    return m;
}

TEST(HeadlessMatch, MovesTheRulesForbidAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        bool attack;
        // Positions in seat 0's hand, not cards: {0, 2} is 7♥ with 9♣, and 7 is past the end of a
        // hand of four.
        std::vector<std::size_t> cards;
    } const cases[] = {
        {"an empty attack on an empty table", true, {}},
        {"a second card of another rank", true, {0, 2}},
        {"more open attacks than the defender holds cards", true, {0, 1, 0}},
        {"a card that is not in the hand", true, {7}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh position, so a move wrongly accepted in one cannot disturb
        // the next.
        HeadlessMatch m = Position();
        EXPECT_FALSE(m.ApplyAttack(c.cards)) << c.what;
        EXPECT_TRUE(m.attacks.empty()) << c.what;
        EXPECT_EQ(m.hands[0].size(), 4u) << c.what;
    }
    HeadlessMatch m = Position();
    ASSERT_TRUE(m.ApplyAttack({3})); // K♥
    EXPECT_FALSE(m.ApplyDefence(std::vector<std::size_t>{0})) << "8♥ does not beat K♥";
    EXPECT_FALSE(m.ApplyAttack({0})) << "the defender is to move";
    ASSERT_TRUE(m.ApplyDefence(std::vector<std::size_t>{1})); // 6♠, a trump
    // Position 0 is now 7♥, while the table shows only a king and a six.
    EXPECT_FALSE(m.ApplyAttack({0})) << "no seven is on the table";
    // An empty attack is refused on an empty table, but once everything is covered it ends the
    // round.
    ASSERT_TRUE(m.ApplyAttack({})); // the round goes to the pile
    EXPECT_EQ(m.pile.size(), 2u);
    EXPECT_EQ(m.attacker, 1) << "the defender of a beaten round attacks next";
    // Three cards were left after K♥, and the deck's two make five, still short of six.
    EXPECT_EQ(m.hands[0].size(), 5u) << "the attacker is refilled first and takes both cards of the deck";
    EXPECT_EQ(m.hands[1].size(), 1u) << "and nothing is left for the defender";
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(m.hands[0].back(), (CardFace{CT::ACE, MT::SPADE})) << "the trump card comes last";
    EXPECT_EQ(m.known[0], (std::vector<CardFace>{{CT::ACE, MT::SPADE}})) << "everyone saw who drew the trump card";
}

TEST(HeadlessMatch, ATakerGetsTheTableInTheOrderLaidAndItsCardsAreKnown) {
    HeadlessMatch m = Position();
    // Without a deck nobody is refilled, so seat 0 can run out of cards: four, then two, one and
    // none.
    m.deck.clear();
    ASSERT_TRUE(m.ApplyAttack({0, 1})); // the two sevens
    // std::nullopt means that the defender takes; a vector would name the cards it covers with.
    ASSERT_TRUE(m.ApplyDefence(std::nullopt));
    EXPECT_EQ(m.hands[1],
              (std::vector<CardFace>{
                  {CT::EIGHT, MT::HEART}, {CT::SIX, MT::SPADE}, {CT::SEVEN, MT::HEART}, {CT::SEVEN, MT::CLUB}}));
    // Only the two sevens it took are known; the eight and the six it held before stay hidden.
    EXPECT_EQ(m.known[1].size(), 2u);
    EXPECT_EQ(m.attacker, 0) << "after a take the same side attacks again";
    ASSERT_TRUE(m.ApplyAttack({0})); // 9♣
    ASSERT_TRUE(m.ApplyDefence(std::nullopt));
    ASSERT_TRUE(m.ApplyAttack({0})); // K♥, the attacker's last card: with the deck empty it is out and wins
    EXPECT_EQ(m.phase, HeadlessMatch::Phase::Over);
    EXPECT_EQ(m.Winner(), 0);
}

} // namespace
