/*
 * Checks where sorted hands come to rest: the player's cards in a tilted fan, the opponent's in a
 * straight row. Each test fills a hand list directly, starts the sort state's Enter task and steps
 * the engine, then compares the outcome with numbers worked out by hand, poses being measured from
 * an anchor transform. A card's stored home pose and its present pose are checked separately,
 * because closing a gap moves cards without moving their homes. Anchors and states belong to the
 * loaded match, so they are fetched after Load.
 */
#include "tests/support/MatchFixture.h"

#include "game/match/EnemyCardSortState.h"
#include "game/match/PlayerCardSortState.h"
#include "game/shared/GameRules.h"
#include "game/shared/MainEventBus.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;
using CT = CardTypes;
using MT = MastTypes;

float SignedAngle(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

class HandLayout : public MatchFixture {
protected:
    void SetUp() override {
        Load();
        ActivateController();
        // SortHandOf deals only clubs and hearts, so with spades as trump the sort keeps its
        // rising order.
        GameRules::Toose = MT::SPADE;
        // An anchor with zero angles, where the worked values are given.
        anchor = &dealer->playerObject->GetTransform();
        anchor->SetPositionAndRotation(engine::Vector3(0.1f, 1.0f, 0.3f), engine::Quaternion(1, 0, 0, 0));
        dealer->IsPlayerTurn = true;
    }
    // Deals n plain cards of rising value into the player's hand and sorts it.
    void SortHandOf(int n) {
        for (int i = 0; i < n; ++i)
            dealer->PlayerHandle.CardsInHand.push_back(MakeCard(CardTypes(1 + i), i % 2 ? MT::HEART : MT::CLUB));
        dealer->StartTask(dealer->GetState<PlayerCardSortState>()->Enter());
        eng->StepSeconds(0.3);
    }
    struct Slot {
        float sideways, roll, lowering;
    };
    // Where card i rests relative to the anchor: sideways along its right axis before the lowering, the
    // roll, and the lowering along the card's own up axis.
    Slot SlotOf(const CardHandler* card) const {
        // rel = right * sideways - up * lowering, with right and up not quite at right angles under a roll.
        const engine::Vector3 up = card->OldRotationInHand * engine::Axis::Up;
        const engine::Vector3 right = anchor->Right();
        const engine::Vector3 rel = card->OldPositionInHand - anchor->Position();
        // The dot product of rel with right is sideways - a * lowering, and with up it is a *
        // sideways - lowering; the next two lines solve that pair. Reading sideways straight off
        // the right axis would be wrong by a * lowering, about 0.12 * 0.0625 = 0.0077 for two
        // cards, far above the 1e-4 tolerance.
        const float a = glm::dot(right, up);
        const float sideways = (glm::dot(rel, right) - a * glm::dot(rel, up)) / (1.0f - a * a);
        const float lowering = a * sideways - glm::dot(rel, up);
        return {sideways, SignedAngle(engine::QuaternionToEuler(card->OldRotationInHand).z), lowering};
    }
    engine::Transform* anchor{nullptr};
};

// Each list needs n entries in hand order, since the test indexes them by card.
struct FanCase {
    int n;
    std::vector<float> sideways;
    std::vector<float> rolls;
    std::vector<float> lowerings;
};

TEST_F(HandLayout, TheFanMatchesItsWorkedValues) {
    // The rolls fit 10 * sin of steps of 180 / n degrees around the middle: for six cards 15, 45
    // and 75 degrees give 2.588, 7.071 and 9.659. From two cards up the lowerings fit 0.06 + 0.01
    // * d * d / (n - 1), with d the distance from the middle in cards: the end of six has d = 2.5,
    // so 0.06 + 0.0625 / 5 = 0.0725. A single card has its own value, 0.09.
    const FanCase cases[] = {
        {1, {0.0f}, {0.0f}, {0.09f}},
        {2, {0.03f, -0.03f}, {-7.071f, 7.071f}, {0.0625f, 0.0625f}},
        {6,
         {0.15f, 0.09f, 0.03f, -0.03f, -0.09f, -0.15f},
         {-9.659f, -7.071f, -2.588f, 2.588f, 7.071f, 9.659f},
         {0.0725f, 0.0645f, 0.0605f, 0.0605f, 0.0645f, 0.0725f}},
    };
    for (const FanCase& c : cases) {
        // SortHandOf appends, so without this the case for two cards would lay out three.
        dealer->PlayerHandle.CardsInHand.clear();
        SortHandOf(c.n);
        const auto& hand = dealer->PlayerHandle.CardsInHand;
        ASSERT_EQ(int(hand.size()), c.n);
        for (int i = 0; i < c.n; ++i) {
            const CardHandler* card = hand[std::size_t(i)];
            const Slot s = SlotOf(card);
            EXPECT_NEAR(s.sideways, c.sideways[std::size_t(i)], 1e-4f) << "n " << c.n << " card " << i;
            EXPECT_NEAR(s.roll, c.rolls[std::size_t(i)], 2e-3f) << "n " << c.n << " card " << i;
            EXPECT_NEAR(s.lowering, c.lowerings[std::size_t(i)], 1e-4f) << "n " << c.n << " card " << i;
            EXPECT_NEAR(SignedAngle(engine::QuaternionToEuler(card->OldRotationInHand).x), -30.0f, 1e-2f);
            EXPECT_EQ(card->OldOrder, 50 + i);
            EXPECT_EQ(card->FaceOrder(), 50 + i);
            // The home pose is only the target; this shows that the card has also arrived there.
            EXPECT_NEAR(glm::distance(card->GetTransform().Position(), card->OldPositionInHand), 0.0f, 1e-5f);
            EXPECT_TRUE(engine::SameRotation(card->GetTransform().Rotation(), card->OldRotationInHand));
        }
    }
}

TEST_F(HandLayout, FromEightCardsTheFanStopsWideningAndDriftsLeft) {
    SortHandOf(10);
    const auto& hand = dealer->PlayerHandle.CardsInHand;
    // Nine gaps of 0.045 span 0.405, where gaps of 0.06 would span 0.54. The middle lies at (0.195
    // - 0.21) / 2 = -0.0075 instead of 0.
    EXPECT_NEAR(SlotOf(hand.front()).sideways, 0.195f, 1e-4f);
    EXPECT_NEAR(SlotOf(hand.back()).sideways, -0.21f, 1e-4f);
    for (std::size_t i = 1; i < hand.size(); ++i)
        EXPECT_NEAR(SlotOf(hand[i - 1]).sideways - SlotOf(hand[i]).sideways, 0.045f, 1e-4f);
    // Ten cards make steps of 18 degrees, so the ends stand at 81: 10 * sin 81 = 9.877. Their
    // lowering is 0.06 + 0.01 * 20.25 / 9 = 0.0825.
    EXPECT_NEAR(SlotOf(hand.front()).roll, -9.877f, 2e-3f);
    EXPECT_NEAR(SlotOf(hand.back()).roll, 9.877f, 2e-3f);
    EXPECT_NEAR(SlotOf(hand.front()).lowering, 0.0825f, 1e-4f);
    EXPECT_NEAR(SlotOf(hand[4]).lowering, 0.06028f, 1e-4f);
    EXPECT_NEAR(SlotOf(hand[5]).lowering, 0.06028f, 1e-4f);
}

TEST_F(HandLayout, SortingIsByValueTrumpsLastAndStableForEqualValues) {
    // Input order: 9 of hearts, 6 of spades (trump), 9 of clubs, 7 of diamonds.
    GivePlayer({{CT::NINE, MT::HEART}, {CT::SIX, MT::SPADE}, {CT::NINE, MT::CLUB}, {CT::SEVEN, MT::DIAMOND}});
    dealer->StartTask(dealer->GetState<PlayerCardSortState>()->Enter());
    // Set before any frame has run: the task works up to its first wait inside StartTask.
    EXPECT_TRUE(dealer->IsSorting);
    eng->StepSeconds(0.2);
    EXPECT_FALSE(dealer->IsSorting);
    std::vector<std::string> order;
    for (CardHandler* c : dealer->PlayerHandle.CardsInHand)
        order.push_back(c->AttachedCard->Identifier->ToString());
    // The six has the lowest rank but goes last as a trump; the nines keep the order they were
    // dealt in.
    EXPECT_EQ(order, (std::vector<std::string>{"SEVEN, DIAMOND", "NINE, HEART", "NINE, CLUB", "SIX, SPADE"}));
}

TEST_F(HandLayout, ClosingTheGapAroundAHeldCardKeepsTheListAndTheHomePoses) {
    SortHandOf(4);
    std::vector<CardHandler*> before = dealer->PlayerHandle.CardsInHand;
    std::vector<engine::Vector3> homes;
    for (CardHandler* c : before)
        homes.push_back(c->OldPositionInHand);
    CardHandler* held = before[1];
    dealer->CardInHand = held;
    dealer->StartTask(dealer->GetState<PlayerCardSortState>()->Enter(held));
    eng->StepSeconds(0.3);
    EXPECT_EQ(dealer->PlayerHandle.CardsInHand, before);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(glm::distance(before[i]->OldPositionInHand, homes[i]), 0.0f, 1e-6f);
    // The three others are renumbered and slide into a fan of three.
    EXPECT_EQ(before[0]->OldOrder, 50);
    // The held card takes no number, so this one drops from 52 to 51 and the next from 53 to 52.
    EXPECT_EQ(before[2]->OldOrder, 51);
    EXPECT_EQ(before[3]->OldOrder, 52);
    // The middle one of three slides to the middle, lowered 0.06 along the up axis of its unchanged home
    // rotation (the fan of four's).
    const engine::Vector3 up = before[2]->OldRotationInHand * engine::Axis::Up;
    const engine::Vector3 expected = anchor->Position() - up * 0.06f;
    EXPECT_NEAR(glm::distance(before[2]->GetTransform().Position(), expected), 0.0f, 1e-4f);
}

// The anchor is turned half a circle about the vertical, so a row laid along the world's axes
// instead of the anchor's would fail.
class EnemyRow : public MatchFixture {
protected:
    void SetUp() override {
        Load();
        ActivateController();
        anchor = &dealer->enemyObject->GetTransform();
        anchor->SetPositionAndRotation(engine::Vector3(-0.5f, 1.0f, 1.0f),
                                       engine::EulerToQuaternion({0.0f, 180.0f, 0.0f}));
    }
    engine::Transform* anchor{nullptr};
};

TEST_F(EnemyRow, TwentyCardsFormOneStraightRowInHandOrder) {
    for (int i = 0; i < 20; ++i)
        dealer->EnemyHandle.CardsInHand.push_back(MakeCard(CardTypes(1 + i % 13), MT::CLUB));
    // Set to true so that the later check proves the sort itself cleared it.
    dealer->IsPlayerTurn = true;
    dealer->StartTask(dealer->GetState<EnemyCardSortState>()->Enter());
    eng->StepSeconds(0.3);
    EXPECT_FALSE(dealer->IsPlayerTurn);
    const auto& hand = dealer->EnemyHandle.CardsInHand;
    for (int i = 0; i < 20; ++i) {
        const engine::Vector3 expected = anchor->Position() + anchor->Right() * (0.08f * float(i)) -
                                         anchor->Up() * 0.07f - anchor->Forward() * 0.01f;
        EXPECT_NEAR(glm::distance(hand[std::size_t(i)]->GetTransform().Position(), expected), 0.0f, 1e-4f) << i;
        EXPECT_TRUE(engine::SameRotation(hand[std::size_t(i)]->GetTransform().Rotation(), anchor->Rotation()));
    }
    // Nineteen gaps of 0.08 make 1.52: unlike the player's fan, the row does not tighten as it
    // grows.
    EXPECT_NEAR(glm::distance(hand.front()->GetTransform().Position(), hand.back()->GetTransform().Position()), 1.52f,
                1e-4f);
}

TEST_F(EnemyRow, TheCrowdedHandHintComesOnceAndOnlyToAListener) {
    for (int i = 0; i < 16; ++i)
        dealer->EnemyHandle.CardsInHand.push_back(MakeCard(CT::SIX, MT::CLUB));
    EnemyCardSortState* sort = dealer->GetState<EnemyCardSortState>();
    // This layout uses up the match's single hint, which is why subscribing afterwards still
    // counts none.
    dealer->StartTask(sort->Enter()); // nobody listens: it is never raised in this match
    int hints = 0;
    auto listening =
        Vorlo::Root::MainEventBus::AddHint.Subscribe([&hints](const auto& h) { hints += h.Text == "???"; });
    dealer->StartTask(sort->Enter());
    EXPECT_EQ(hints, 0);

    // A fresh match with a listener: raised on the first layout of 16 cards, not on the second.
    Load();
    ActivateController();
    for (int i = 0; i < 15; ++i)
        dealer->EnemyHandle.CardsInHand.push_back(MakeCard(CT::SIX, MT::CLUB));
    // The earlier pointer belonged to the previous match, so the state is fetched again. The
    // subscription made above goes on counting in the new one.
    sort = dealer->GetState<EnemyCardSortState>();
    dealer->StartTask(sort->Enter());
    EXPECT_EQ(hints, 0);
    dealer->EnemyHandle.CardsInHand.push_back(MakeCard(CT::SEVEN, MT::CLUB));
    dealer->StartTask(sort->Enter());
    dealer->StartTask(sort->Enter());
    EXPECT_EQ(hints, 1);
}

} // namespace
