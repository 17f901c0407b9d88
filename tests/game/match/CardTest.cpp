/*
 * Checks how a card's value follows the trump suit, how one card is copied into another, and how a
 * map keyed by identifier pointers stores and drops entries. The trump suit is a global, so the
 * fixture sets it to spades before each test and resets it afterwards.
 */
#include "game/match/Card.h"
#include "game/match/CardMap.h"
#include "game/shared/GameRules.h"

#include <gtest/gtest.h>

namespace {

using namespace Vorlo::Root::Durak;

class CardModel : public ::testing::Test {
protected:
    void SetUp() override { GameRules::Toose = MastTypes::SPADE; }
    void TearDown() override { GameRules::Reset(); }
};

TEST_F(CardModel, ValueIsRankPlusFourteenForTrumps) {
    const Card sixOfSpades(CardTypes::SIX, MastTypes::SPADE);
    const Card aceOfHearts(CardTypes::ACE, MastTypes::HEART);
    EXPECT_EQ(sixOfSpades.GetCardValue(), 5 + 14);
    EXPECT_EQ(aceOfHearts.GetCardValue(), 13);
    EXPECT_GT(sixOfSpades.GetCardValue(), aceOfHearts.GetCardValue()); // the trump six beats the ace by value
    // The value is worked out from the current trump on each call: the 14 moves from the six to
    // the ace (13 + 14 = 27) although neither card is touched.
    GameRules::Toose = MastTypes::HEART;
    EXPECT_EQ(aceOfHearts.GetCardValue(), 27);
    EXPECT_EQ(sixOfSpades.GetCardValue(), 5);
}

TEST_F(CardModel, SwitchCardCopiesIntoTheSameIdentifierAndLeavesTheSourceAlone) {
    Card a(CardTypes::SEVEN, MastTypes::HEART);
    Card b(CardTypes::KING, MastTypes::CLUB);
    b.IsBeated = true;
    CardMap<int> map;
    // The key is the identifier's address, so the copy has to overwrite that object in place; a
    // new identifier would leave this entry out of the card's reach.
    map.Add(a.Identifier.get(), 7);
    const CardIdentifier* before = a.Identifier.get();

    a.SwitchCard(b);

    EXPECT_EQ(a.Identifier.get(), before);
    ASSERT_NE(map.Find(a.Identifier.get()), nullptr);
    EXPECT_EQ(*map.Find(a.Identifier.get()), 7);
    EXPECT_EQ(a.Identifier->ToString(), "KING, CLUB");
    EXPECT_TRUE(a.IsBeated);
    EXPECT_EQ(b.Identifier->ToString(), "KING, CLUB"); // a copy, not an exchange
}

TEST_F(CardModel, IdentifiersAreKeysByIdentityAndTheMapKeepsInsertionOrder) {
    const CardIdentifier first(CardTypes::ACE, MastTypes::SPADE);
    // Same rank and suit as the first, but another object: comparing keys by content would merge
    // the two.
    const CardIdentifier second(CardTypes::ACE, MastTypes::SPADE);
    const CardIdentifier third(CardTypes::SIX, MastTypes::HEART);
    CardMap<int> map;
    map.Add(&first, 1);
    map.Add(&second, 2);
    map.Add(&third, 3);
    EXPECT_EQ(map.Count(), 3u);
    EXPECT_EQ(*map.Find(&second), 2);

    EXPECT_TRUE(map.Remove(&second));
    EXPECT_FALSE(map.Remove(&second)); // absent keys are ignored
    ASSERT_EQ(map.Count(), 2u);
    EXPECT_EQ(map.Entries()[0].first, &first);
    EXPECT_EQ(map.Entries()[1].first, &third);
    EXPECT_EQ(first.ToString(), "ACE, SPADE");
}

} // namespace
