/*
 * Checks how the opponent chooses, groups and lays cards when it opens, adds to a round or
 * defends. The attack filter draws from the state's own generator and the group size from the
 * shared one, so a test seeds the one it needs, repeats the draws and works out the expected
 * result from them. Attacks are run through AttackTable alone, while defences run through the
 * dealer's state changes until the opponent has covered everything or taken the table. The order
 * of cards in the hand and on the table matters, since ties and random draws follow it.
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

// Turns handlers into texts such as "SIX, CLUB", so that a whole choice can be compared in order
// and a failure prints readable cards. Each handler needs an attached card, as the pointer is
// followed unchecked.
std::vector<std::string> Names(const std::vector<CardHandler*>& cards) {
    std::vector<std::string> names;
    for (const CardHandler* c : cards)
        names.push_back(c->AttachedCard->Identifier->ToString());
    return names;
}

class EnemyTurn : public MatchFixture {
protected:
    // One test calls this again for each of its cases, so the state is fetched anew from the
    // dealer after every load.
    void SetUp() override {
        Load();
        ActivateController();
        GameRules::Toose = MT::SPADE;
        GameRules::PlayerAttack = false;
        state = dealer->GetState<EnemyTurnState>();
    }
    EnemyTurnState* state{nullptr};
};

// Deck not empty, hand 6♣ 6♦ 9♠ K♥, trump ♠, empty table: the sixes always, the king in 71 of 101 cases,
// the low trump nine in 91 of 101 when the deck holds enough cards. The filter's draws come from the
// state's generator in hand order: a and b for the nine, then r for the king.
TEST_F(EnemyTurn, TheAttackFilterFollowsItsDraws) {
    GiveEnemy({{CT::SIX, MT::CLUB}, {CT::SIX, MT::DIAMOND}, {CT::NINE, MT::SPADE}, {CT::KING, MT::HEART}});
    GivePlayer({{CT::ACE, MT::HEART}, {CT::ACE, MT::DIAMOND}, {CT::ACE, MT::CLUB}});
    // The draw a runs from 0 to 9, so a deck of nine never holds the trump nine back, while a deck
    // of three does whenever a is 4 or more.
    for (int deck : {9, 3}) {
        dealer->CardInColoda.Clear();
        FillDeck(deck);
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            // The probe starts from the same seed as the state's generator and so foretells its
            // numbers without using any up. One draw more or less in the filter would shift those
            // after it and break the match.
            engine::Rng probe(seed);
            const int a = probe.Next(0, 10), b = probe.Next(0, 101), r = probe.Next(0, 101);
            std::vector<std::string> expected{"SIX, CLUB", "SIX, DIAMOND"};
            // With three cards in the deck and b = 50, a = 3 keeps the nine and a = 4 drops it; b
            // = 9 drops it whatever the deck holds.
            if (!(b < 10 || deck < a)) expected.push_back("NINE, SPADE");
            if (r >= 30) expected.push_back("KING, HEART");
            state->random = engine::Rng(seed);
            EXPECT_EQ(Names(state->FilterAttackCandidates(*table)), expected) << "deck " << deck << ", seed " << seed;
        }
    }
}

TEST_F(EnemyTurn, HighTrumpsAttackOnlyWhenTheDeckIsEmptyAndOneSideIsNearlyOut) {
    GiveEnemy({{CT::QUEEN, MT::SPADE}, {CT::SEVEN, MT::CLUB}, {CT::EIGHT, MT::CLUB}});
    GivePlayer({{CT::ACE, MT::HEART}, {CT::ACE, MT::DIAMOND}, {CT::ACE, MT::CLUB}});
    // One card left in the deck is enough to keep the trump queen back, while the plain seven and
    // eight still pass.
    FillDeck(1);
    EXPECT_EQ(Names(state->FilterAttackCandidates(*table)), (std::vector<std::string>{"SEVEN, CLUB", "EIGHT, CLUB"}));
    dealer->CardInColoda.Clear();
    EXPECT_EQ(Names(state->FilterAttackCandidates(*table)).size(), 2u); // three cards each: still not
    // One short hand is enough: the opponent still has three cards when the queen becomes a
    // candidate.
    dealer->PlayerHandle.CardsInHand.pop_back();                        // the player is down to two
    EXPECT_EQ(Names(state->FilterAttackCandidates(*table)).front(), "QUEEN, SPADE");
}

TEST_F(EnemyTurn, GroupSizesFollowTheSharedDraw) {
    // Pairs: both in 71 of 101; three or four: one, half rounded up, or all.
    for (int n : {1, 2, 3, 4}) {
        // Notes which of the three draw bands the seeds reached, so the larger groups cannot pass
        // with one of their size rules untried.
        bool seen[3] = {false, false, false};
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            // Null pointers will do as cards because only the size of the group matters; the cut
            // must not look into the cards.
            std::vector<CardHandler*> group(std::size_t(n), nullptr);
            // The shared generator is seeded twice: first to read the draw that the cut will make,
            // then to put it back so that the cut makes that same draw.
            engine::SharedRandom::Seed(seed);
            const int r = n >= 2 ? engine::SharedRandom::Range(0, 101) : 0;
            engine::SharedRandom::Seed(seed);
            EnemyTurnState::GetRandomStackOfCards(group);
            int expected = 1;
            if (n == 2) expected = r >= 30 ? 2 : 1;
            // At r = 60, three cards become (3 + 1) / 2 = 2 and four become (4 + 1) / 2 = 2, as
            // integer division drops the half; from r = 90 the whole group stays.
            if (n >= 3) expected = r < 30 ? 1 : r <= 89 ? (n + 1) / 2 : n;
            EXPECT_EQ(int(group.size()), expected) << "n " << n << ", r " << r;
            seen[r < 30 ? 0 : r <= 89 ? 1 : 2] = true;
        }
        if (n >= 3) {
            EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
        }
    }
    std::vector<CardHandler*> none;
    EnemyTurnState::GetRandomStackOfCards(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(EnemyTurn, TheGroupIsTheLowestCardWithItsRankOrOnceTheDeckIsEmptyTheLowestHighPlainCard) {
    // The choice of the smallest cards also passes through the random group cut. The seed makes
    // the run repeatable, and the check on the size accepts one six or both.
    engine::SharedRandom::Seed(7);
    const auto cards = MakeCards({{CT::KING, MT::HEART},
                                  {CT::SIX, MT::CLUB},
                                  {CT::JACK, MT::DIAMOND},
                                  {CT::SIX, MT::DIAMOND},
                                  {CT::JACK, MT::CLUB},
                                  {CT::TWO, MT::SPADE}});
    std::vector<std::string> smallest = Names(state->GetSmallestCards(cards));
    ASSERT_FALSE(smallest.empty());
    EXPECT_EQ(smallest.front(), "SIX, CLUB"); // the first of the lowest value; the trump two is worth 15
    EXPECT_LE(smallest.size(), 2u);
    const std::vector<std::string> highest = Names(state->GetHighestCards(cards));
    EXPECT_EQ(highest.front(), "JACK, DIAMOND"); // the lowest plain jack or higher, the first on ties
    // The seven and six rank below the jack and the ace is a trump, so no card qualifies. The
    // fallback goes by position, which is why the seven is expected and not the lower six.
    const auto low = MakeCards({{CT::SEVEN, MT::HEART}, {CT::SIX, MT::HEART}, {CT::ACE, MT::SPADE}});
    EXPECT_EQ(Names(state->GetHighestCards(low)).front(), "SEVEN, HEART"); // none: the first card
}

TEST_F(EnemyTurn, OnAnEmptyTableItAlwaysOpensAndNeverWithMoreThanThePlayerCanAnswer) {
    // Every card filtered out (high trumps early): it opens with the first cards of its hand anyway.
    GiveEnemy({{CT::KING, MT::SPADE}, {CT::ACE, MT::SPADE}});
    // The player can answer one attack only, so one of the two trumps is laid and the other stays
    // in the hand.
    GivePlayer({{CT::SIX, MT::HEART}});
    FillDeck(5);
    dealer->StartTask(state->AttackTable(*table));
    eng->StepSeconds(2.0);
    ASSERT_EQ(table->AttackingCards.size(), 1u);
    EXPECT_EQ(Names(table->AttackingCards).front(), "KING, SPADE");
    EXPECT_EQ(dealer->EnemyHandle.CardsInHand.size(), 1u);
}

TEST_F(EnemyTurn, WithTwoCardsInThePlayersHandAPairOpensAsOneCard) {
    GiveEnemy({{CT::SIX, MT::CLUB}, {CT::SIX, MT::DIAMOND}, {CT::NINE, MT::HEART}});
    GivePlayer({{CT::ACE, MT::HEART}, {CT::ACE, MT::DIAMOND}});
    FillDeck(5);
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        // Every seed plays on in the same match. The table is emptied here and the laid card goes
        // back to the hand below; without that, later seeds would have no pair of sixes left to
        // cut down.
        table->ResetAllTable();
        engine::SharedRandom::Seed(seed);
        dealer->StartTask(state->AttackTable(*table));
        eng->StepSeconds(4.0);
        EXPECT_EQ(table->AttackingCards.size(), 1u) << "seed " << seed;
        for (CardHandler* c : table->AttackingCards)
            dealer->EnemyHandle.CardsInHand.push_back(c);
    }
}

// Adding: only ranks on the table, never more open attacks than the player holds cards, never a sixth card.
TEST_F(EnemyTurn, ItAddsOnlyWhatThePlayerCanAnswerAndNeverASixthAttack) {
    struct AddCase {
        int playerCards;
        int attacksBefore;        // of which the first two are covered
        std::size_t attacksAfter; // at most
    };
    // In the first case one of three attacks is open and the player holds two cards, so one more
    // fits: 4. In the second the player's ten cards set no limit, and the fifth attack is the last
    // one allowed.
    for (const AddCase c : {AddCase{2, 3, 4}, AddCase{10, 4, 5}}) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "player " << c.playerCards << ", seed " << seed);
            // Each seed gets a match of its own, since the run before has already moved cards from
            // the hand to the table.
            Load();
            ActivateController();
            GameRules::Toose = MT::SPADE;
            GameRules::PlayerAttack = false;
            FillDeck(3);
            for (int i = 0; i < c.playerCards; ++i)
                dealer->PlayerHandle.CardsInHand.push_back(MakeCard(CT::TWO, MT::CLUB));
            GiveEnemy({{CT::EIGHT, MT::DIAMOND}, {CT::EIGHT, MT::HEART}});
            CardHandler* first = Attack(CT::SEVEN, MT::CLUB);
            CardHandler* second = Attack(CT::SEVEN, MT::DIAMOND);
            Defend(first, CT::NINE, MT::CLUB);
            Defend(second, CT::NINE, MT::DIAMOND);
            // These open eights share their rank with the opponent's cards, which lets those be
            // added. Clubs and spades are used here because the opponent holds the eights of
            // diamonds and hearts.
            for (int i = 2; i < c.attacksBefore; ++i)
                Attack(CT::EIGHT, i == 2 ? MT::CLUB : MT::SPADE);
            // The pair of eights survives the group cut in 71 of 101 draws; the limits apply either way.
            engine::SharedRandom::Seed(seed);
            const std::size_t group = engine::SharedRandom::Range(0, 101) >= 30 ? 2 : 1;
            engine::SharedRandom::Seed(seed);
            dealer->StartTask(dealer->GetState<EnemyTurnState>()->AttackTable(*table));
            eng->StepSeconds(5.0);
            // With a pair, the first case gives min(4, 3 + 2) = 4 and the second min(5, 4 + 2) =
            // 5, so one eight is refused. A single eight gives 3 + 1 and 4 + 1, which just reach
            // the same limits.
            EXPECT_EQ(table->AttackingCards.size(),
                      std::min<std::size_t>(c.attacksAfter, std::size_t(c.attacksBefore) + group));
            // Each cover answers one attack, so the difference is the number of attacks still
            // open.
            EXPECT_LE(table->AttackingCards.size() - table->DefendingCards.size(),
                      dealer->PlayerHandle.CardsInHand.size());
            EXPECT_LE(table->AttackingCards.size(), 5u);
            EXPECT_EQ(dealer->EnemyHandle.CardsInHand.size() + table->AttackingCards.size(),
                      2u + std::size_t(c.attacksBefore)); // a refused card stays in the hand
        }
    }
}

TEST_F(EnemyTurn, DefendingItCoversEveryAttackOrTakesTheWholeTable) {
    GameRules::PlayerAttack = true;
    GiveEnemy({{CT::EIGHT, MT::HEART}, {CT::SIX, MT::DIAMOND}});
    GivePlayer({{CT::SIX, MT::CLUB}, {CT::SEVEN, MT::DIAMOND}});
    CardHandler* first = Attack(CT::SEVEN, MT::HEART);
    Defend(first, CT::NINE, MT::HEART); // a covered pair from earlier in the round
    Attack(CT::SEVEN, MT::CLUB);        // nothing in the opponent's hand beats it (empty deck: no waste checks)
    Frames(1);
    dealer->StartTask(dealer->SetState(state));
    for (int frame = 0; frame < 60 * 10 && !dealer->IsCurrent<ManualCardGiveState>(); ++frame)
        Frames(1);
    EXPECT_TRUE(dealer->IsCurrent<ManualCardGiveState>());
    EXPECT_TRUE(table->CardsOnTable.empty());
    EXPECT_EQ(dealer->EnemyHandle.CardsInHand.size(), 5u); // its two and the table's three, in table order
    // Places 0 and 1 hold the cards it already had; the covered pair follows as attack and then
    // cover, and the open seven of clubs comes last.
    EXPECT_EQ(Names(dealer->EnemyHandle.CardsInHand)[2], "SEVEN, HEART");
    EXPECT_EQ(Names(dealer->EnemyHandle.CardsInHand)[3], "NINE, HEART");
    for (CardHandler* c : dealer->EnemyHandle.CardsInHand) {
        // A taken card has to become an ordinary hand card again: a beaten or table mark left on
        // it would go with it into later rounds.
        EXPECT_FALSE(c->AttachedCard->IsBeated);
        EXPECT_FALSE(c->IsOnTable);
        EXPECT_EQ(c->BackOrder(), 45);
        EXPECT_EQ(c->FaceOrder(), 41);
    }
}

// Several open attacks: the soldier covers them all, or lays no cover at all and takes the whole table.
// Covering the ones he can and taking the rest is not Durak. The deck is empty, so no waste check refuses.
TEST_F(EnemyTurn, WithSeveralOpenAttacksItCoversAllOrTakesEverythingNeverPart) {
    using Cards = std::vector<std::pair<CT, MT>>;
    struct DefenceCase {
        const char* name;
        bool coveredPairBefore;          // 6♥ covered by 10♥ earlier in the round
        Cards attacks;                   // open attacks, in the order laid
        Cards hand;                      // the soldier's hand
        std::vector<std::string> covers; // the cover of each open attack when he covers all; empty: he takes
    };
    // In the first case the nine beats the seven in its own suit, and the eight of clubs, with no
    // higher club in the hand, falls to the trump two. In "covers the first of two" the nine could
    // still beat the seven, but nothing beats the eight, so the list of covers is empty and he
    // takes both.
    const DefenceCase cases[] = {
        {"covers both, one with a trump",
         false,
         {{CT::SEVEN, MT::HEART}, {CT::EIGHT, MT::CLUB}},
         {{CT::NINE, MT::HEART}, {CT::TWO, MT::SPADE}, {CT::THREE, MT::DIAMOND}},
         {"NINE, HEART", "TWO, SPADE"}},
        {"covers three",
         true,
         {{CT::SEVEN, MT::HEART}, {CT::EIGHT, MT::CLUB}, {CT::NINE, MT::DIAMOND}},
         {{CT::TEN, MT::DIAMOND}, {CT::NINE, MT::CLUB}, {CT::EIGHT, MT::HEART}, {CT::TWO, MT::DIAMOND}},
         {"EIGHT, HEART", "NINE, CLUB", "TEN, DIAMOND"}},
        {"covers none",
         false,
         {{CT::SEVEN, MT::HEART}, {CT::EIGHT, MT::CLUB}},
         {{CT::TWO, MT::DIAMOND}, {CT::THREE, MT::DIAMOND}},
         {}},
        {"covers the first of two",
         false,
         {{CT::SEVEN, MT::HEART}, {CT::EIGHT, MT::CLUB}},
         {{CT::NINE, MT::HEART}, {CT::TWO, MT::DIAMOND}},
         {}},
        {"covers the last of two",
         false,
         {{CT::SEVEN, MT::HEART}, {CT::EIGHT, MT::CLUB}},
         {{CT::TWO, MT::DIAMOND}, {CT::NINE, MT::CLUB}},
         {}},
        {"covers two of three",
         false,
         {{CT::SEVEN, MT::HEART}, {CT::EIGHT, MT::CLUB}, {CT::NINE, MT::DIAMOND}},
         {{CT::NINE, MT::HEART}, {CT::TEN, MT::CLUB}, {CT::THREE, MT::DIAMOND}},
         {}},
        {"after a covered pair, covers one of two",
         true,
         {{CT::SEVEN, MT::HEART}, {CT::EIGHT, MT::CLUB}},
         {{CT::NINE, MT::HEART}, {CT::THREE, MT::DIAMOND}},
         {}},
    };
    for (const DefenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts a fresh match for each case. It also sets PlayerAttack to false, so the flag is
        // turned on after it, not before, to make the opponent the defender.
        SetUp();
        GameRules::PlayerAttack = true;
        GivePlayer({{CT::SIX, MT::CLUB}, {CT::SEVEN, MT::DIAMOND}});
        for (const auto& [rank, suit] : c.hand)
            dealer->EnemyHandle.CardsInHand.push_back(MakeCard(rank, suit));
        if (c.coveredPairBefore) Defend(Attack(CT::SIX, MT::HEART), CT::TEN, MT::HEART);
        std::vector<CardHandler*> open;
        for (const auto& [rank, suit] : c.attacks)
            open.push_back(Attack(rank, suit));
        // Counted before the opponent acts, so that a pair covered earlier is not mistaken for his
        // own work.
        const std::size_t coversBefore = table->DefendingCards.size();
        const std::size_t tableCards = table->CardsOnTable.size();
        Frames(1);

        dealer->StartTask(dealer->SetState(state));
        // Taking the table empties the list of covers, so a cover that was laid and then picked up
        // again could not be seen at the end. The highest count over all frames gives it away.
        std::size_t mostCovers = coversBefore;
        for (int frame = 0; frame < 60 * 15; ++frame) {
            Frames(1);
            mostCovers = std::max(mostCovers, table->DefendingCards.size());
            // Reaching ManualCardGiveState means that he took the table, reaching PlayerTurnState
            // that he covered everything; the frame limit ends the wait if neither comes.
            if (dealer->IsCurrent<ManualCardGiveState>() || dealer->IsCurrent<PlayerTurnState>()) break;
        }
        if (!c.covers.empty()) {
            ASSERT_TRUE(dealer->IsCurrent<PlayerTurnState>());
            ASSERT_EQ(table->DefendingCards.size(), coversBefore + open.size());
            for (std::size_t i = 0; i < open.size(); ++i) {
                // After an earlier covered pair coversBefore is 1, so the cover of open[0] is at
                // place 1. The covers have to be laid in the order of the attacks.
                CardHandler* cover = table->DefendingCards[coversBefore + i];
                EXPECT_EQ(table->CoveredBy(cover), open[i]);
                EXPECT_EQ(cover->AttachedCard->Identifier->ToString(), c.covers[i]);
                EXPECT_TRUE(open[i]->AttachedCard->IsBeated);
            }
            EXPECT_EQ(dealer->EnemyHandle.CardsInHand.size(), c.hand.size() - open.size());
        } else {
            EXPECT_TRUE(dealer->IsCurrent<ManualCardGiveState>());
            EXPECT_EQ(mostCovers, coversBefore) << "a cover was laid before taking";
            EXPECT_TRUE(table->CardsOnTable.empty());
            // An earlier covered pair is taken along with the open attacks: in the last case 2
            // cards in the hand and 4 on the table make 6.
            EXPECT_EQ(dealer->EnemyHandle.CardsInHand.size(), c.hand.size() + tableCards);
            for (CardHandler* attack : open) {
                const auto& hand = dealer->EnemyHandle.CardsInHand;
                EXPECT_NE(std::find(hand.begin(), hand.end(), attack), hand.end());
                EXPECT_FALSE(attack->AttachedCard->IsBeated);
            }
        }
    }
}

TEST_F(EnemyTurn, ItsFirstEntryAndFirstDefenceQueueTheirHintsOnce) {
    // The fixture's own match was loaded without hints, so it is replaced by one with them, and
    // the state is fetched again from the new match.
    Load({}, true);
    ActivateController();
    state = dealer->GetState<EnemyTurnState>();
    std::vector<std::string> shown;
    auto listening = Vorlo::Root::MainEventBus::AddHint.Subscribe(
        [&shown](const Vorlo::Root::MainEventBus::Hint& h) { shown.push_back(h.Text); });
    GameRules::PlayerAttack = true;
    GiveEnemy({{CT::ACE, MT::SPADE}, {CT::ACE, MT::CLUB}});
    GivePlayer({{CT::SIX, MT::CLUB}, {CT::SEVEN, MT::CLUB}});
    // The same defence is played twice; the second entry is there to show that no hint comes back.
    for (int entry = 0; entry < 2; ++entry) {
        Attack(CT::SIX, MT::HEART);
        dealer->StartTask(dealer->SetState(state));
        for (int frame = 0; frame < 60 * 10 && !dealer->IsCurrent<ManualCardGiveState>(); ++frame)
            Frames(1);
        // The state is current before its change has finished, so the next attack is laid only
        // once the dealer is at rest.
        for (int frame = 0; frame < 60 * 10 && dealer->IsTranslating(); ++frame)
            Frames(1);
        // Set again so that the second entry is a defence too, whatever the finished round left in
        // the flag.
        GameRules::PlayerAttack = true;
    }
    // Other hints may be raised on the way and are left out. Comparing the whole remaining list
    // checks the order of the three and that none came twice.
    std::erase_if(shown,
                  [](const std::string& h) { return h != "hint.seven" && h != "hint.eight" && h != "hint.nine"; });
    EXPECT_EQ(shown, (std::vector<std::string>{"hint.seven", "hint.eight", "hint.nine"}));
}

} // namespace
