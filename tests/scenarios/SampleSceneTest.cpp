#include "tests/TestEngine.h"
#include "tests/support/MatchStandIns.h"

#include "content/scenes/SampleScene.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/screens/WinManager.h"
#include "game/shared/GameRules.h"
#include "game/shell/GameplayEntryPoint.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using testing_support::EngineTest;

class SampleScene : public EngineTest {};

TEST_F(SampleScene, LoadsByNameWithTheMatchWaitingForItsEntryPoint) {
    content::RegisterScenes(eng->Scenes());
    ASSERT_TRUE(eng->Scenes().LoadSceneNow("SampleScene"));
    auto* entry = scene().FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>();
    ASSERT_NE(entry, nullptr);
    // The match object is still inactive, yet its component can be reached, so the fields below
    // are read before the match begins.
    EXPECT_FALSE(entry->durakManager->ActiveSelf());
    auto* dealer = entry->durakManager->GetComponent<Vorlo::CardDealerManager>();
    EXPECT_EQ(dealer->cardLimitInHand, 6);
    EXPECT_EQ(dealer->MaxCardsInColoda, 36);
    // Four suits of nine ranks, six to ace, make the 36 cards.
    EXPECT_EQ(dealer->cardStorageShuffle->Cards.size(), 36u);
    EXPECT_EQ(dealer->cardStorageShuffle, content::DeckAsset()); // the asset lives for the run
    EXPECT_EQ(dealer->cardStorageShuffle->Cards.front()->Identifier->ToString(), "SIX, HEART");
    EXPECT_EQ(dealer->cardStorageShuffle->Cards.back()->Identifier->ToString(), "ACE, SPADE");
}

// Only the static records and the deck asset carry over from one match to the next: a new load builds a new
// controller, which draws who attacks first again, and the opening sets the trump again.
TEST_F(SampleScene, ASecondMatchOfTheRunStartsFromWhatTheFirstLeft) {
    using Vorlo::Root::Durak::GameRules;
    content::RegisterScenes(eng->Scenes());
    // One match's opening: load the scene, run the entry point, give it four frames and hand back
    // the controller of the scene now loaded.
    const auto play = [this] {
        EXPECT_TRUE(eng->Scenes().LoadSceneNow("SampleScene"));
        scene().FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>()->Run();
        Frames(4);
        return scene().FindFirst<Vorlo::CardDealerManager>();
    };
    // A handle rather than a raw pointer, because it turns false once its object is gone. That is
    // what lets the test ask about the first controller after the second load.
    const engine::Handle<Vorlo::CardDealerManager> first = play();
    // A copy, taken before the second load: both matches share the deck asset, and the second may
    // put its cards in another order.
    const auto order = first->cardStorageShuffle->Cards;
    GameRules::IsBeated = true; // as a match that ended in the middle of a round may leave them
    GameRules::WasBeated = true;

    Vorlo::CardDealerManager* second = play();
    EXPECT_FALSE(first); // the first match's controller went with its scene
    EXPECT_EQ(second->cardStorageShuffle->Cards.size(), order.size());
    // The order may differ, but the cards must be the same ones. The sizes are compared first
    // because this form of is_permutation reads as many cards from the second range as the first
    // one has.
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), second->cardStorageShuffle->Cards.begin()));
    EXPECT_TRUE(GameRules::IsBeated);
    EXPECT_TRUE(GameRules::WasBeated);
    EXPECT_EQ(GameRules::PlayerFirst, GameRules::PlayerAttack);
    EXPECT_EQ(GameRules::Toose, second->CardInColoda.First().second->AttachedCard->Identifier->mastType);
    // These flags are static, so without the reset the values set above would reach later tests in
    // the same process.
    GameRules::Reset();
}

// One way to spoil a scene that was built correctly, paired with the text the log must then
// contain.
struct Unset {
    const char* field; // as the load error names it
    std::function<void(engine::Scene&)> clear;
};

// Nothing is checked for null here, so the scene must already hold a DurakManager object with the
// controller on it.
Vorlo::CardDealerManager& Dealer(engine::Scene& s) {
    return *s.FindObject("DurakManager")->GetComponent<Vorlo::CardDealerManager>();
}

TEST_F(SampleScene, ABuilderThatLeavesAReferenceUnsetFailsToLoadAndNamesIt) {
    // Not just null references count as unset: a sprite list cut to one entry and a hand limit of
    // zero must stop the load too.
    const Unset cases[] = {
        {"CardDealerManager.droppedColoda", [](engine::Scene& s) { Dealer(s).droppedColoda = nullptr; }},
        {"CardDealerManager.enemyAnimator", [](engine::Scene& s) { Dealer(s).enemyAnimator = nullptr; }},
        {"CardDealerManager.cardPrefab", [](engine::Scene& s) { Dealer(s).cardPrefab = nullptr; }},
        {"CardDealerManager.cardStorageShuffle", [](engine::Scene& s) { Dealer(s).cardStorageShuffle = nullptr; }},
        {"CardDealerManager.BackgroundSprites", [](engine::Scene& s) { Dealer(s).BackgroundSprites.resize(1); }},
        {"CardDealerManager.cardLimitInHand", [](engine::Scene& s) { Dealer(s).cardLimitInHand = 0; }},
        {"GameTable._playerObject", [](engine::Scene& s) { Dealer(s)._gameTable->_playerObject = nullptr; }},
        {"WinManager._group", [](engine::Scene& s) { Dealer(s).WinManagerHandler->_group = nullptr; }},
        {"GameplayEntryPoint.durakManager",
         [](engine::Scene& s) {
             s.FindFirst<Vorlo::Root::EntryPoint::GameplayEntryPoint>(true)->durakManager = nullptr;
         }},
    };
    for (const Unset& c : cases) {
        SCOPED_TRACE(c.field);
        // The registered builder outlives this round and the cases array, so it keeps its own copy
        // of the function.
        const auto clear = c.clear;
        eng->Scenes().Register("Broken", [clear](engine::Scene& s) {
            testing_support::BuildStandInSampleScene(s);
            clear(s);
        });
        // A new capture for each round, so a message from an earlier case can't satisfy this one.
        engine::LogCapture log;
        EXPECT_FALSE(eng->Scenes().LoadSceneNow("Broken"));
        EXPECT_TRUE(log.Contains(c.field));
        EXPECT_EQ(scene().FindFirst<Vorlo::CardDealerManager>(true), nullptr); // nothing half-built is left
    }
}

} // namespace
