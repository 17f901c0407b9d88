#include "tests/support/MatchFixture.h"

#include "game/shared/GameRules.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/MatchLayers.h"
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

class TableRules : public MatchFixture {
protected:
    void SetUp() override {
        Load();
        ActivateController(); // no frame runs: the opening never starts, the position is set by hand
        GameRules::Toose = MT::HEART;
    }
    int callbacks{0};
    GameTable::Callback Counting() {
        return [this](CardHandler*, bool) { ++callbacks; };
    }
};

struct BeatCase {
    CT attackRank;
    MT attackSuit;
    CT defenceRank;
    MT defenceSuit;
    bool beats;
};

TEST_F(TableRules, BeatRuleWithHeartsTrump) {
    const BeatCase cases[] = {
        {CT::ACE, MT::SPADE, CT::TWO, MT::HEART, true},  // any trump beats a plain card
        {CT::TWO, MT::HEART, CT::ACE, MT::SPADE, false}, // a plain card never beats a trump
        {CT::TEN, MT::HEART, CT::JACK, MT::HEART, true}, // trumps by rank
        {CT::JACK, MT::HEART, CT::TEN, MT::HEART, false},
        {CT::QUEEN, MT::SPADE, CT::KING, MT::SPADE, true}, // the same suit, higher
        {CT::JACK, MT::SPADE, CT::QUEEN, MT::CLUB, false}, // another plain suit never
        {CT::TEN, MT::CLUB, CT::TEN, MT::SPADE, false},
        {CT::NINE, MT::DIAMOND, CT::NINE, MT::DIAMOND, false}, // equal ranks never beat
        {CT::SIX, MT::HEART, CT::SIX, MT::HEART, false},
    };
    for (const BeatCase& c : cases) {
        CardHandler* attack = MakeCard(c.attackRank, c.attackSuit);
        CardHandler* defence = MakeCard(c.defenceRank, c.defenceSuit);
        EXPECT_EQ(table->CheckCardBool(attack, defence), c.beats)
            << defence->AttachedCard->Identifier->ToString() << " on " << attack->AttachedCard->Identifier->ToString();
    }
}

TEST_F(TableRules, AnEmptyTableTakesAnyCardFromEitherSideAndCountsAsAllBeaten) {
    GiveEnemy({{CT::SEVEN, MT::CLUB}});
    CardHandler* card = MakeCard(CT::ACE, MT::HEART);
    EXPECT_TRUE(table->IsAllCardsBeated());
    EXPECT_TRUE(table->IsCanBeAddedToAttack(card, true));
    EXPECT_TRUE(table->IsCanBeAddedToAttack(card, false));
    GameRules::PlayerAttack = true;
    table->CheckTable(card, true, Counting());
    EXPECT_EQ(callbacks, 1);
    ASSERT_EQ(table->AttackingCards.size(), 1u);
    EXPECT_EQ(card->Object().Layer(), MatchLayers::CanBeatCard());
    EXPECT_EQ(card->FaceOrder(), 42);
    EXPECT_EQ(card->BackOrder(), 39);
    EXPECT_TRUE(card->IsOnTable);
    EXPECT_FALSE(table->IsAllCardsBeated());
}

TEST_F(TableRules, FiveAttackCardsCloseTheRoundForBothSides) {
    GameRules::PlayerAttack = false; // the opponent attacks; the player covers
    GivePlayer({{CT::SIX, MT::CLUB},
                {CT::SIX, MT::DIAMOND},
                {CT::SEVEN, MT::CLUB},
                {CT::SEVEN, MT::DIAMOND},
                {CT::EIGHT, MT::CLUB},
                {CT::EIGHT, MT::DIAMOND}});
    for (MT suit : {MT::SPADE, MT::CLUB, MT::DIAMOND})
        Attack(CT::SIX, suit);
    for (MT suit : {MT::SPADE, MT::CLUB})
        Attack(CT::SEVEN, suit);
    ASSERT_EQ(table->AttackingCards.size(), 5u);
    CardHandler* sixth = MakeCard(CT::SIX, MT::HEART);
    EXPECT_FALSE(table->IsCanBeAddedToAttack(sixth, false));
    EXPECT_FALSE(table->IsCanBeAddedToAttack(sixth, true));
    table->CheckTable(sixth, false, Counting());
    // Not even a cover: at five attack cards CheckTable ignores every card.
    table->CheckTable(MakeCard(CT::ACE, MT::HEART), true, Counting());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(table->CardsOnTable.size(), 5u);

    GameRules::PlayerAttack = true;
    EXPECT_FALSE(table->IsCanBeAddedToAttack(MakeCard(CT::SEVEN, MT::HEART), true));
}

TEST_F(TableRules, NoMoreOpenAttacksThanTheDefenderCanAnswer) {
    // The opponent adds: two open attacks and two cards in the player's hand refuse a matching third.
    GameRules::PlayerAttack = false;
    GivePlayer({{CT::TEN, MT::CLUB}, {CT::JACK, MT::CLUB}});
    Attack(CT::NINE, MT::SPADE);
    Attack(CT::NINE, MT::CLUB);
    CardHandler* third = MakeCard(CT::NINE, MT::DIAMOND);
    EXPECT_FALSE(table->IsCanBeAddedToAttack(third, false));
    GivePlayer({{CT::QUEEN, MT::CLUB}});
    EXPECT_TRUE(table->IsCanBeAddedToAttack(third, false));

    // The player adds: the opponent's hand is counted the same way in CheckTable.
    table->ResetAllTable();
    GameRules::PlayerAttack = true;
    GiveEnemy({{CT::KING, MT::CLUB}});
    table->CheckTable(MakeCard(CT::EIGHT, MT::SPADE), true, Counting());
    table->CheckTable(MakeCard(CT::EIGHT, MT::CLUB), true, Counting());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(table->AttackingCards.size(), 1u);
}

TEST_F(TableRules, AttacksJoinByARankOnTheTableEvenOneLaidOnlyAsADefence) {
    GameRules::PlayerAttack = true;
    GiveEnemy({{CT::SIX, MT::CLUB}, {CT::SIX, MT::DIAMOND}, {CT::SIX, MT::SPADE}});
    CardHandler* attack = Attack(CT::SEVEN, MT::SPADE);
    Defend(attack, CT::KING, MT::SPADE);
    EXPECT_TRUE(table->IsCanBeAddedToAttack(MakeCard(CT::KING, MT::DIAMOND), true)); // only a defence so far
    EXPECT_TRUE(table->IsCanBeAddedToAttack(MakeCard(CT::SEVEN, MT::HEART), true));  // suits do not matter
    EXPECT_FALSE(table->IsCanBeAddedToAttack(MakeCard(CT::EIGHT, MT::SPADE), true));
    table->CheckTable(MakeCard(CT::EIGHT, MT::SPADE), true, Counting());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TableRules, TheOpponentLaysOnlyWhileThePlayerDefends) {
    GivePlayer({{CT::TEN, MT::CLUB}});
    GameRules::PlayerAttack = true;
    table->CheckTable(MakeCard(CT::SIX, MT::CLUB), false, Counting());
    EXPECT_EQ(callbacks, 0);
    GameRules::PlayerAttack = false;
    table->CheckTable(MakeCard(CT::SIX, MT::CLUB), false, Counting());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TableRules, ThePlayerCoversTheFirstOpenAttackItBeatsAndCheckCardRefusesAWeakCard) {
    GameRules::PlayerAttack = false;
    GameRules::Toose = MT::SPADE;
    GivePlayer({{CT::TEN, MT::CLUB}});
    GiveEnemy({{CT::SIX, MT::CLUB}, {CT::SIX, MT::DIAMOND}, {CT::SEVEN, MT::DIAMOND}});
    CardHandler* hearts = Attack(CT::NINE, MT::HEART);
    CardHandler* clubs = Attack(CT::NINE, MT::CLUB);
    CardHandler* cover = MakeCard(CT::TEN, MT::CLUB);
    table->CheckTable(cover, true, Counting()); // beats the clubs, not the hearts
    ASSERT_EQ(callbacks, 1);
    EXPECT_EQ(table->CoveredBy(cover), clubs);
    EXPECT_EQ(clubs->Object().Layer(), MatchLayers::Default()); // no longer offered for covering
    EXPECT_EQ(cover->FaceOrder(), 43);

    const auto before = table->CardsOnTable.size();
    EXPECT_FALSE(table->CheckCard(hearts, MakeCard(CT::EIGHT, MT::HEART), Counting()));
    EXPECT_EQ(table->CardsOnTable.size(), before);
    EXPECT_TRUE(table->CheckCard(hearts, MakeCard(CT::SIX, MT::SPADE), Counting()));
    EXPECT_EQ(callbacks, 2);
}

TEST_F(TableRules, ClearingTheTableLeavesNoMarksAndEmptyCollections) {
    GameRules::PlayerAttack = true;
    GiveEnemy({{CT::SIX, MT::CLUB}});
    CardHandler* attack = Attack(CT::SEVEN, MT::CLUB);
    Defend(attack, CT::ACE, MT::CLUB);
    Frames(1); // the cover's placement marks the attack card beaten
    ASSERT_TRUE(attack->AttachedCard->IsBeated);
    ASSERT_TRUE(table->IsAllCardsBeated());
    const std::vector<CardHandler*> former = table->CardsOnTable;
    table->ResetAllTable();
    for (CardHandler* c : former)
        EXPECT_FALSE(c->AttachedCard->IsBeated);
    EXPECT_TRUE(table->CardsOnTable.empty());
    EXPECT_TRUE(table->AttackingCards.empty());
    EXPECT_TRUE(table->DefendingCards.empty());
    EXPECT_TRUE(table->beatedCards.empty());
}

TEST_F(TableRules, TheTakeHintsShowOnlyOnTheFirstRequestOfAMatch) {
    std::vector<std::string> hints;
    auto listening = Vorlo::Root::MainEventBus::AddHint.Subscribe(
        [&hints](const Vorlo::Root::MainEventBus::Hint& h) { hints.push_back(h.Text); });
    table->TakeAllCardsHint();
    table->TakeAllCardsHint();
    table->TakeAllCardsHint();
    EXPECT_EQ(hints, (std::vector<std::string>{"hint.ten", "hint.eleven"}));
    EXPECT_EQ(table->TakeHintRequests(), 3);
}

TEST_F(TableRules, TheRowOfAttackCardsIsReSpacedAndTheCoversTravelWithIt) {
    GameRules::PlayerAttack = true;
    GiveEnemy({{CT::SIX, MT::CLUB}, {CT::SIX, MT::DIAMOND}, {CT::SIX, MT::SPADE}});
    CardHandler* first = MakeCard(CT::SEVEN, MT::CLUB);
    table->CheckTable(first, true, nullptr);
    CardHandler* cover = Defend(first, CT::NINE, MT::CLUB);
    Frames(30);
    table->CheckTable(MakeCard(CT::SEVEN, MT::DIAMOND), true, nullptr);
    table->CheckTable(MakeCard(CT::SEVEN, MT::SPADE), true, nullptr);
    eng->StepSeconds(1.2); // the player's cards slide in 0.15 s, the cover follows in the same time

    const engine::Transform& t = table->GetTransform();
    const engine::Vector3 right = t.Right();
    const engine::Vector3 start = t.Position() + right * (3 * 0.085f * 0.5f);
    for (int i = 0; i < 3; ++i) {
        const engine::Vector3 p = table->AttackingCards[std::size_t(i)]->GetTransform().Position();
        const engine::Vector3 expected = start - right * (float(i) * 0.085f);
        EXPECT_NEAR(glm::distance(p, expected), 0.0f, 1e-4f) << "attack card " << i;
        // Flat on the table, the top edge away from the player.
        EXPECT_NEAR(glm::dot(table->AttackingCards[std::size_t(i)]->GetTransform().Forward(), engine::Axis::Up), 1.0f,
                    1e-4f);
    }
    const engine::Transform& a = first->GetTransform();
    const engine::Vector3 coverAt = a.Position() + a.Forward() * 0.003f - a.Up() * 0.03f;
    EXPECT_NEAR(glm::distance(cover->GetTransform().Position(), coverAt), 0.0f, 1e-4f);
}

// ---- the opponent's defence plan ----

TEST_F(TableRules, WithAnEmptyDeckTheSinglePassCanLeaveAnAttackUncoveredThatAnotherAssignmentWouldCover) {
    GameRules::PlayerAttack = true;
    GameRules::Toose = MT::SPADE;
    GiveEnemy({{CT::TEN, MT::HEART}, {CT::SIX, MT::CLUB}, {CT::EIGHT, MT::HEART}});
    CardHandler* seven = Attack(CT::SEVEN, MT::HEART);
    CardHandler* nine = Attack(CT::NINE, MT::HEART);
    ASSERT_TRUE(dealer->CardInColoda.Empty());

    // The ten covers the seven first, then the cheaper eight replaces it and the ten is lost to the nine.
    const auto [all, plan] = table->AllCardsCanBeDefended(dealer->EnemyHandle.CardsInHand);
    EXPECT_FALSE(all);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].first, seven);
    EXPECT_EQ(plan[0].second->AttachedCard->Identifier->ToString(), "EIGHT, HEART");
    EXPECT_NE(plan[0].first, nine);
    EXPECT_EQ(dealer->EnemyHandle.CardsInHand.size(), 3u); // the hand itself is untouched
}

TEST_F(TableRules, APlanCoversEachAttackOnceAndUsesEachCardOnce) {
    GameRules::PlayerAttack = true;
    GameRules::Toose = MT::SPADE;
    // The candidate right after a removed one is skipped for that attack: the nine after the ten.
    GiveEnemy({{CT::TEN, MT::DIAMOND}, {CT::NINE, MT::DIAMOND}, {CT::SEVEN, MT::SPADE}, {CT::JACK, MT::CLUB}});
    CardHandler* diamonds = Attack(CT::EIGHT, MT::DIAMOND);
    CardHandler* clubs = Attack(CT::TEN, MT::CLUB);
    CardHandler* low = Attack(CT::SIX, MT::DIAMOND);
    const auto [all, plan] = table->AllCardsCanBeDefended(dealer->EnemyHandle.CardsInHand);
    EXPECT_TRUE(all);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].first, diamonds);
    EXPECT_EQ(plan[0].second->AttachedCard->Identifier->ToString(), "TEN, DIAMOND"); // the nine was skipped
    EXPECT_EQ(plan[1].first, clubs);
    EXPECT_EQ(plan[1].second->AttachedCard->Identifier->ToString(), "SEVEN, SPADE"); // the first that beats, once
    EXPECT_EQ(plan[2].first, low);
    EXPECT_EQ(plan[2].second->AttachedCard->Identifier->ToString(), "NINE, DIAMOND");
}

// The table's draws are forced through a seeded generator: a probe generator with the same seed tells
// which draws the rules will see.
class WasteChecks : public TableRules {
protected:
    // Whether the opponent's plan covers the attack, for a table generator seeded with `seed`.
    bool Covers(std::uint64_t seed) {
        table->_random = engine::Rng(seed);
        return table->AllCardsCanBeDefended(dealer->EnemyHandle.CardsInHand).first;
    }
};

TEST_F(WasteChecks, EarlyTrumpAttacksAreCoveredOnlyOnADrawOfEightyOrMore) {
    GameRules::PlayerAttack = true;
    GameRules::Toose = MT::SPADE;
    FillDeck(16);
    GiveEnemy({{CT::ACE, MT::SPADE}});
    GivePlayer({{CT::SIX, MT::CLUB}});
    Attack(CT::SEVEN, MT::SPADE);
    int covered = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        engine::Rng probe(seed);
        const bool expected = probe.Next(0, 101) >= 80;
        EXPECT_EQ(Covers(seed), expected) << "seed " << seed;
        covered += expected ? 1 : 0;
    }
    EXPECT_GT(covered, 30); // about 21 in 101
    EXPECT_LT(covered, 100);
}

TEST_F(WasteChecks, HighAttacksMidDeckAreRefusedWhenHalfTheDrawsFallLow) {
    GameRules::PlayerAttack = true;
    GameRules::Toose = MT::SPADE;
    FillDeck(12);
    GiveEnemy({{CT::ACE, MT::HEART}});
    GivePlayer({{CT::SIX, MT::CLUB}});
    Attack(CT::KING, MT::HEART); // value 12: one draw per attack card, refused when it falls below 50
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        engine::Rng probe(seed);
        const bool expected = probe.Next(0, 101) >= 50; // then the ace is only one step above: always allowed
        EXPECT_EQ(Covers(seed), expected) << "seed " << seed;
    }
}

TEST_F(WasteChecks, ATrumpOnAPlainCardIsRefusedWhenTheGapIsTooBig) {
    // 3 cards in the deck, 10 in the opponent's hand, 9 in the player's: the chance is 100 and the trump
    // eight (21) on a plain seven (6) gives d = 21 - 6 - 1 = 14, refused in 100 draws of 101.
    GameRules::PlayerAttack = true;
    GameRules::Toose = MT::SPADE;
    FillDeck(3);
    GiveEnemy({{CT::EIGHT, MT::SPADE},
               {CT::SIX, MT::DIAMOND},
               {CT::SIX, MT::CLUB},
               {CT::SEVEN, MT::DIAMOND},
               {CT::SEVEN, MT::CLUB},
               {CT::EIGHT, MT::DIAMOND},
               {CT::EIGHT, MT::CLUB},
               {CT::NINE, MT::DIAMOND},
               {CT::NINE, MT::CLUB},
               {CT::TEN, MT::DIAMOND}});
    GivePlayer({{CT::SIX, MT::HEART},
                {CT::EIGHT, MT::HEART},
                {CT::NINE, MT::HEART},
                {CT::TEN, MT::HEART},
                {CT::JACK, MT::HEART},
                {CT::QUEEN, MT::HEART},
                {CT::KING, MT::HEART},
                {CT::ACE, MT::HEART},
                {CT::JACK, MT::DIAMOND}});
    Attack(CT::SEVEN, MT::HEART);
    int covered = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        engine::Rng probe(seed);
        const bool expected = probe.Next(0, 101) >= 100;
        EXPECT_EQ(Covers(seed), expected) << "seed " << seed;
        covered += expected ? 1 : 0;
    }
    EXPECT_LT(covered, 15);
}

TEST_F(WasteChecks, WithAnEmptyDeckNothingIsRefused) {
    GameRules::PlayerAttack = true;
    GameRules::Toose = MT::SPADE;
    GiveEnemy({{CT::ACE, MT::SPADE}});
    GivePlayer({{CT::SIX, MT::CLUB}});
    Attack(CT::SIX, MT::HEART);
    for (std::uint64_t seed = 1; seed <= 50; ++seed)
        EXPECT_TRUE(Covers(seed));
}

} // namespace
