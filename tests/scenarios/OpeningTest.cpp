#include "tests/support/MatchFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "game/match/BeginState.h"
#include "game/match/Card.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/ManualCardGiveState.h"
#include "game/match/PlayerTurnState.h"
#include "game/shared/GameRules.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/CardHandler.h"
#include "game/tutorial/HintManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;

class Opening : public MatchFixture {};

TEST_F(Opening, LaysTheDeckWithTheTrumpCardCrosswiseAtTheBottomAndDealsSixEach) {
    Load();
    StartMatch();
    const bool playerFirst = GameRules::PlayerAttack;
    EXPECT_EQ(GameRules::PlayerFirst, playerFirst);
    Frames(4);
    ASSERT_EQ(dealer->CardInColoda.Count(), 36u);
    // N cards stand 0.001 apart above the deck spot; only the first laid, the trump card, is turned.
    const float deckY = dealer->colodaPosition->Position().y;
    const auto& deck = dealer->CardInColoda.Entries();
    for (std::size_t k = 1; k < deck.size(); ++k)
        EXPECT_NEAR(deck[k].second->GetTransform().Position().y - deckY, 0.001f * float(k + 1), 1e-5f);
    CardHandler* trump = deck[0].second;
    EXPECT_EQ(trump->AttachedCard->Identifier->mastType, GameRules::Toose);
    EXPECT_EQ(trump->BackOrder(), -1);
    EXPECT_TRUE(engine::SameRotation(trump->GetTransform().Rotation(), engine::EulerToQuaternion({-90, 0, 110})));

    eng->StepSeconds(12);
    EXPECT_EQ(dealer->PlayerHandle.CardsInHand.size(), 6u);
    EXPECT_EQ(dealer->EnemyHandle.CardsInHand.size(), 6u);
    EXPECT_EQ(dealer->CardInColoda.Count(), 24u);
    if (playerFirst)
        EXPECT_TRUE(dealer->IsCurrent<PlayerTurnState>());
    else
        EXPECT_TRUE(dealer->IsCurrent<EnemyTurnState>() || dealer->IsCurrent<PlayerTurnState>());
}

} // namespace

namespace {

using namespace Vorlo::Root::Durak;

TEST(ShuffleCards, ShortListsStayAndLongerOnesArePermuted) {
    std::vector<std::shared_ptr<Card>> none;
    BeginState::ShuffleCards(none);
    EXPECT_TRUE(none.empty());
    std::vector<std::shared_ptr<Card>> one{std::make_shared<Card>(CardTypes::SIX, MastTypes::HEART)};
    const auto lone = one.front();
    BeginState::ShuffleCards(one);
    EXPECT_EQ(one.front(), lone);

    // Two cards: one exchange of position 1 with a random position, so both orders occur.
    const auto a = std::make_shared<Card>(CardTypes::SIX, MastTypes::HEART);
    const auto b = std::make_shared<Card>(CardTypes::SEVEN, MastTypes::HEART);
    bool kept = false, swapped = false;
    for (int i = 0; i < 64; ++i) {
        std::vector<std::shared_ptr<Card>> two{a, b};
        BeginState::ShuffleCards(two);
        kept = kept || two.front() == a;
        swapped = swapped || two.front() == b;
    }
    EXPECT_TRUE(kept && swapped);

    std::vector<std::shared_ptr<Card>> deck = content::MakeDeck(CardTypes::SIX, content::PlainCardFace)->Cards;
    const auto before = deck;
    BeginState::ShuffleCards(deck);
    EXPECT_TRUE(std::is_permutation(deck.begin(), deck.end(), before.begin()));
    EXPECT_NE(deck, before);
}

// The deck asset outlives the match: a match that ended with covered attacks on the table leaves their
// records marked. Whatever the records bring, every card starts the next match with both marks clear,
// the trump card turned up at the bottom included, wherever the trump position falls.
TEST_F(Opening, RecordsThatArriveMarkedAreAllDealtUnmarked) {
    for (int position : {0, 1, 2, 17, 34}) {
        SCOPED_TRACE(testing::Message() << "trump position " << position);
        Load();
        ActivateController();
        ASSERT_EQ(dealer->MaxCardsInColoda, 36);
        std::vector<std::shared_ptr<Card>>& records = dealer->cardStorageShuffle->Cards;
        for (std::size_t k = 0; k < records.size(); ++k) {
            records[k]->IsBeated = true;
            records[k]->IsCanBeBeated = k % 2 == 0;
        }
        const MastTypes trumpSuit = records[std::size_t(position)]->Identifier->mastType;
        engine::Rng backs(1);
        dealer->GetState<BeginState>()->LayOutDeck(position, backs);
        ASSERT_EQ(dealer->CardInColoda.Count(), 36u);
        EXPECT_EQ(GameRules::Toose, trumpSuit);
        const CardHandler* trump = dealer->CardInColoda.First().second;
        EXPECT_EQ(trump->BackOrder(), -1);
        EXPECT_FALSE(trump->AttachedCard->IsBeated);
        EXPECT_FALSE(trump->AttachedCard->IsCanBeBeated);
        int marked = 0;
        for (const auto& [id, card] : dealer->CardInColoda.Entries())
            marked += card->AttachedCard->IsBeated || card->AttachedCard->IsCanBeBeated;
        EXPECT_EQ(marked, 0);
    }
}

TEST_F(Opening, WithoutHintsTheCameraJumpsToPlayAndTheRefillStartsAfterTheDeckIsLaid) {
    std::vector<std::string> hints;
    auto listening = Vorlo::Root::MainEventBus::AddHint.Subscribe([&hints](const auto& h) { hints.push_back(h.Text); });
    Load();
    StartMatch();
    Frames(3);
    const auto& rig = dealer->cameraPrediction->GetTransform();
    const auto& play = dealer->playerTurnCameraPrediction->GetTransform();
    EXPECT_NEAR(glm::distance(rig.Position(), play.Position()), 0.0f, 1e-6f);
    EXPECT_FALSE(dealer->StartScreen->interactable);
    EXPECT_FALSE(dealer->StartScreen->blocksRaycasts);
    // The hand anchors hang in front of the play pose.
    EXPECT_NEAR(glm::distance(dealer->playerObject->GetTransform().Position(),
                              play.Position() + 0.47f * play.Forward() - 0.11f * play.Up()),
                0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(dealer->inactivePlayerObject->GetTransform().Position(),
                              play.Position() + 0.5f * play.Forward() - 0.2f * play.Up()),
                0.0f, 1e-5f);
    eng->StepSeconds(1.05);
    EXPECT_TRUE(dealer->IsCurrent<BeginState>());
    eng->StepSeconds(0.2);
    EXPECT_TRUE(dealer->IsCurrent<ManualCardGiveState>());
    eng->StepSeconds(1.0);
    EXPECT_LT(dealer->StartScreen->alpha, 1.0f); // fading in real time over 2 s
    eng->StepSeconds(1.0);
    EXPECT_EQ(dealer->StartScreen->alpha, 0.0f);
    std::erase_if(hints, [](const std::string& h) { return h.rfind("hint.", 0) != 0; });
    EXPECT_TRUE(hints.empty());
}

TEST_F(Opening, WithHintsItQueuesTheOpeningHintsSwingsTheCameraAndWaitsOutAPause) {
    std::vector<std::string> hints;
    auto listening = Vorlo::Root::MainEventBus::AddHint.Subscribe([&hints](const auto& h) { hints.push_back(h.Text); });
    Load({}, true);
    StartMatch();
    PlayerConfig::GamePaused = true;
    Frames(3);
    const auto& rig = dealer->cameraPrediction->GetTransform();
    const auto& play = dealer->playerTurnCameraPrediction->GetTransform();
    const engine::Vector3 overview = rig.Position();
    EXPECT_GT(glm::distance(overview, play.Position()), 0.1f); // the overview pose stays
    EXPECT_FALSE(PlayerConfig::FirstBlockEnded);
    EXPECT_FALSE(PlayerConfig::EnableBlockerInteraction);
    const std::vector<std::string> first{"hint.first",     "hint.fourteen",  "hint.fifteen",
                                         "hint.sixteen",   "hint.seventeen", "hint.eighteen",
                                         "hint.twentyone", "hint.nineteen",  "hint.twenty"};
    EXPECT_EQ(hints, first);
    eng->StepSeconds(3);
    EXPECT_EQ(glm::distance(rig.Position(), overview), 0.0f); // held by the pause, and no hint shows yet
    EXPECT_EQ(hintManager->CurrentHint(), nullptr);
    PlayerConfig::GamePaused = false;

    // The hints are read one by one; only then does the camera swing (InOutQuint over 0.85 s) and the second
    // batch come, read in its turn before the first deal.
    std::vector<std::string> read;
    EXPECT_EQ(ReadHints(&read), 9);
    EXPECT_EQ(read, first);
    EXPECT_GT(glm::distance(rig.Position(), overview), 0.0f);
    eng->StepSeconds(1.0);
    EXPECT_EQ(ReadHints(&read), 4);
    ASSERT_EQ(hints.size(), first.size() + 4);
    EXPECT_EQ(hints.back(), "hint.fifth");
    EXPECT_NEAR(glm::distance(rig.Position(), play.Position()), 0.0f, 1e-5f);
    EXPECT_TRUE(PlayerConfig::EnableBlockerInteraction);
    EXPECT_TRUE(dealer->IsCurrent<BeginState>()); // the deal follows after its wait
}

} // namespace

namespace {

// A deck asset shorter than MaxCardsInColoda still gets its trump card: the trump position is drawn among
// the cards actually laid.
TEST_F(Opening, AShortDeckAssetStillTurnsUpATrumpCard) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        engine::SetGlobalSeed(seed);
        content::SampleSceneSettings settings;
        settings.deck = content::MakeDeck(Vorlo::Root::Durak::CardTypes::KING, content::PlainCardFace); // 8 of 36
        GameRules::Reset();
        Load(settings);
        StartMatch();
        Frames(4);
        ASSERT_EQ(dealer->CardInColoda.Count(), 8u);
        Vorlo::Root::Durak::CardHandler* bottom = dealer->CardInColoda.First().second;
        EXPECT_EQ(bottom->BackOrder(), -1) << "seed " << seed;
        EXPECT_EQ(bottom->AttachedCard->Identifier->mastType, GameRules::Toose) << "seed " << seed;
        int crosswise = 0;
        for (const auto& e : dealer->CardInColoda.Entries())
            crosswise += e.second->BackOrder() == -1;
        EXPECT_EQ(crosswise, 1);
    }
}

} // namespace
