// The autoplay bot in the test process, on the start-up flow and the game's scenes (the match rig on plain
// stand-ins for the dugout): what it reports when the game breaks the rules it watches (a card lost, a
// match that stops moving).
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/autoplay/Autoplay.h"
#include "game/match/Card.h"
#include "game/match/CardDealerManager.h"
#include "game/match/CardLedger.h"
#include "game/match/GameTable.h"
#include "game/screens/GameMenuManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/GameRules.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "game/table/CardHandler.h"
#include "game/tutorial/HintManager.h"
#include "tests/TestEngine.h"
#include "tests/support/MatchStandIns.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <tuple>

namespace {

using Vorlo::Bot::Autoplay;
using Vorlo::Bot::AutoplayOptions;
using Vorlo::Root::GameStart;

class AutoplayRun : public testing_support::EngineTest {
protected:
    AutoplayRun() {
        content::RegisterScenes(eng->Scenes());
        // The match rig on stand-ins, with a deck of its own: the game's deck asset lives for the whole
        // process, and a match shuffles it.
        content::SampleSceneSettings settings;
        settings.deck = content::MakeDeck(content::SampleSceneSettings::LOWEST_RANK, content::PlainCardFace);
        eng->Scenes().Register(Vorlo::Root::Scenes::GAMEPLAY,
                               [settings](engine::Scene& s) { testing_support::BuildStandInSampleScene(s, settings); });
        eng->Scenes().LoadSceneNow(Vorlo::Root::Scenes::GameEntry);
        GameStart::AutostartGame();
    }
    ~AutoplayRun() override {
        GameStart::Shutdown();
        Vorlo::Root::Durak::PlayerConfig::ResetForMatch(); // the result screen blocked the input
    }
    // Frames until the bot is done (or the limit), calling `each` after every frame.
    void Play(Autoplay& bot, int limit, const std::function<void()>& each) {
        for (int i = 0; i < limit && !bot.Done(); ++i) {
            eng->Step();
            each();
        }
        ASSERT_TRUE(bot.Done());
    }
    Vorlo::CardDealerManager* Dealer() { return scene().FindFirst<Vorlo::CardDealerManager>(); }

    Vorlo::Assets::Game::Scripts::Localization::UserSettings userSettings{eng->Settings()}; // the bot writes them
};

TEST_F(AutoplayRun, ACardThatVanishesFromTheHandIsReportedAsLost) {
    Autoplay bot(*eng, AutoplayOptions{1, false, false, false, 7});
    bot.Install();
    bool taken = false;
    Play(bot, 60 * 60 * 20, [&] {
        Vorlo::CardDealerManager* dealer = Dealer();
        if (taken || !dealer || dealer->PlayerHandle.CardsInHand.size() < 6) return;
        dealer->PlayerHandle.CardsInHand.pop_back(); // the card object stays, but no place lists it
        taken = true;
    });
    ASSERT_TRUE(taken);
    EXPECT_FALSE(bot.Report().cardsConserved);
    EXPECT_FALSE(bot.Report().Passed());
    EXPECT_NE(bot.Report().Line().find("CARDS LOST"), std::string::npos) << bot.Report().Line();
    EXPECT_NE(bot.Report().problem.find("in 0 places"), std::string::npos) << bot.Report().problem;
}

// A stale mark that makes an uncovered attack count as covered: the table then lets the player's knife send
// the round to the beaten pile, and the referee calls it.
TEST_F(AutoplayRun, ARoundSentToThePileWithAnAttackUncoveredIsARuleBreak) {
    Autoplay bot(*eng, AutoplayOptions{1, false, false, false, 7});
    bot.Install();
    bool marked = false, roundOver = false;
    Play(bot, 60 * 60 * 20, [&] {
        Vorlo::CardDealerManager* dealer = Dealer();
        if (!dealer || roundOver) return;
        const auto& table = *dealer->_gameTable;
        if (marked && table.CardsOnTable.empty()) roundOver = true;
        if (roundOver || !Vorlo::Root::Durak::GameRules::PlayerAttack) return;
        for (Vorlo::Root::Durak::CardHandler* attack : table.AttackingCards) {
            bool covered = false;
            for (const auto& [defence, attacked] : table.beatedCards)
                covered = covered || attacked == attack;
            if (!covered && attack->AttachedCard) {
                attack->AttachedCard->IsBeated = true;
                marked = true;
            }
        }
    });
    ASSERT_TRUE(marked);
    const auto& report = bot.Report();
    EXPECT_GE(report.ruleBreaks, 1);
    EXPECT_FALSE(report.Passed());
    EXPECT_NE(report.problem.find("went to the beaten pile with 1 uncovered attack"), std::string::npos)
        << report.problem;
    EXPECT_NE(report.Line().find(std::to_string(report.ruleBreaks) + " rule breaks"), std::string::npos)
        << report.Line();
}

TEST_F(AutoplayRun, AMatchThatStopsMovingCountsAsAStallAndAFreshMatchTakesItsPlace) {
    Autoplay bot(*eng, AutoplayOptions{2, false, false, false, 7});
    bot.Install();
    engine::Handle<Vorlo::CardDealerManager> first; // answers null once the first match's scene is gone
    bool second = false;
    Play(bot, 60 * 60 * 30, [&] {
        Vorlo::CardDealerManager* dealer = Dealer();
        if (dealer && !first.IsSet()) {
            // In the first match the table top and the knife are out of the pointer's reach: every card the
            // bot picks up drops straight back, and no turn can end. The cards go up and down for ever.
            first = dealer;
            dealer->table->SetEnabled(false);
            dealer->KnifeObject->GetComponent<engine::BoxCollider>()->SetEnabled(false);
        }
        if (dealer && first.Get() != dealer) second = true;
    });
    EXPECT_TRUE(second);
    const auto& report = bot.Report();
    EXPECT_TRUE(std::regex_search(report.problem, std::regex("given up [1-9]"))) << report.problem;
    EXPECT_TRUE(std::regex_search(report.problem, std::regex("stalled after 1[23][0-9] s"))) << report.problem;
    EXPECT_EQ(report.stalls, 1);
    EXPECT_EQ(report.matches, 1) << "the second match is played to its end";
    EXPECT_TRUE(report.cardsConserved);
    EXPECT_FALSE(report.Passed());
    EXPECT_NE(report.problem.find("stalled"), std::string::npos) << report.problem;
    EXPECT_EQ(report.Line(), "autoplay: 1 matches, " + std::to_string(report.won) + " won, " +
                                 std::to_string(report.lost) + " lost, " + std::to_string(report.drawn) +
                                 " drawn, 1 stalls, 0 rule breaks, cards conserved");
}

TEST_F(AutoplayRun, WithHintsOnTheBotReadsEveryHintTheMatchShowsAndTheMatchStillEnds) {
    // The real hint display: each hint is typed out, and the bot waits for its end and the display's delay
    // before the key that moves on. Every hint the match raises is read, once, and the match still ends.
    int raised = 0;
    auto listening =
        Vorlo::Root::MainEventBus::AddHint.Subscribe([&](const Vorlo::Root::MainEventBus::Hint&) { ++raised; });
    int presses = 0; // the bot's key; it plays the cards with the mouse
    Autoplay bot(*eng, AutoplayOptions{1, false, true, false, 7});
    bot.Install();
    Play(bot, 60 * 60 * 30, [&] { presses += eng->GetInput().GetKeyDown(engine::Key::Enter); });
    const auto& report = bot.Report();
    EXPECT_TRUE(report.Passed()) << report.Line() << " " << report.problem;
    EXPECT_GE(raised, 21) << "the opening's thirteen, the first attack, defence, round end and refill";
    EXPECT_EQ(report.hintsRead, raised);
    EXPECT_EQ(presses, raised) << "one key per hint: none spent hurrying a text that was still typing";
    EXPECT_NE(report.Line().find(", " + std::to_string(raised) + " hints read"), std::string::npos) << report.Line();
}

// Under shelling the bot plays on like a person: while a direct hit locks the player it presses nothing, it
// waits for the view to settle, and now and then it switches the lamp (looking up to it and back) and takes
// the medicaments; every match still ends by the rules with every card in its place.
TEST_F(AutoplayRun, UnderShellingTheBotWaitsOutDirectHitsAndUsesTheLampAndThePot) {
    constexpr int MATCHES = 12;
    Autoplay bot(*eng, AutoplayOptions{MATCHES, false, false, false, 5});
    bot.Install();
    int lockedFrames = 0, clicksWhileLocked = 0;
    Play(bot, MATCHES * 60 * 60 * 20, [&] {
        if (!Vorlo::Root::Durak::PlayerConfig::ArtilleryShock) return;
        ++lockedFrames;
        clicksWhileLocked += eng->GetInput().GetMouseButtonDown(engine::MouseButton::Left);
    });
    const Vorlo::Bot::AutoplayReport& report = bot.Report();
    EXPECT_TRUE(report.Passed()) << report.Line() << " " << report.problem;
    EXPECT_GT(report.nearStrikes, 0) << report.ShellingLine();
    EXPECT_GT(report.closeStrikes, 0) << report.ShellingLine();
    EXPECT_GT(report.directHits, 0) << report.ShellingLine();
    EXPECT_GT(lockedFrames, 0);
    EXPECT_EQ(clicksWhileLocked, 0);
    EXPECT_GT(report.lampSwitches, 0) << report.ShellingLine();
    EXPECT_GT(report.medicamentsUsed, 0) << report.ShellingLine();
}

// The bot comes and goes as a player does: every match after the menu's Start or a replay, the pause menu
// opened now and then and left with Resume; while it is open no card moves and the match stays as it was.
TEST_F(AutoplayRun, TheBotStartsFromTheMenuPausesAndResumesAndNothingIsPlayedWhilePaused) {
    constexpr int MATCHES = 8;
    Autoplay bot(*eng, AutoplayOptions{MATCHES, false, false, false, 3});
    bot.Install();
    int pausedFrames = 0, changesWhilePaused = 0;
    // Where the match stood when the pause began: its state, how many cards each place holds, where they are.
    using Standing = std::tuple<const void*, std::array<int, Vorlo::Root::Durak::CardLedger::PLACES>, engine::Vector3>;
    std::optional<Standing> atPause;
    Play(bot, MATCHES * 60 * 60 * 20, [&] {
        // Counted from the frame after the pause began to the frame before it ended: the match must stand.
        if (!Vorlo::Root::Durak::PlayerConfig::GamePaused || !Dealer()) {
            atPause.reset();
            return;
        }
        ++pausedFrames;
        engine::Vector3 cards{0, 0, 0};
        for (const auto& entry : Dealer()->ActiveCards.Entries())
            cards += entry.second->GetTransform().Position();
        const Standing now{Dealer()->CurrentState(), Vorlo::Root::Durak::CardLedger::Counts(*Dealer()), cards};
        if (!atPause) atPause = now;
        changesWhilePaused += now != *atPause;
    });
    const Vorlo::Bot::AutoplayReport& report = bot.Report();
    EXPECT_TRUE(report.Passed()) << report.Line() << " " << report.problem;
    EXPECT_GT(report.pauses, 0) << report.ShellingLine();
    EXPECT_GE(report.menuStarts, 1) << report.ShellingLine();
    EXPECT_GT(pausedFrames, 0);
    EXPECT_EQ(changesWhilePaused, 0);
    EXPECT_FALSE(Vorlo::Root::Durak::PlayerConfig::GamePaused);
}

// At every animation speed, with the table's aids and a calm view on, the bot's matches end by the rules
// with every card in its place.
class AutoplayAtSpeed : public AutoplayRun,
                        public testing::WithParamInterface<Vorlo::Assets::Game::Scripts::Localization::AnimationSpeed> {
};

TEST_P(AutoplayAtSpeed, TheMatchesEndWithEveryCardConserved) {
    using namespace Vorlo::Assets::Game::Scripts::Localization;
    constexpr int MATCHES = 3;
    PlayerOptions o;
    o.speed = GetParam();
    o.playableAssist = o.explainRefusals = true;
    o.motion = MotionLevel::Reduced;
    userSettings.SetOptions(o);
    Autoplay bot(*eng, AutoplayOptions{MATCHES, false, false, false, 9});
    bot.Install();
    Play(bot, MATCHES * 60 * 60 * 20, [] {});
    const Vorlo::Bot::AutoplayReport& report = bot.Report();
    EXPECT_TRUE(report.Passed()) << report.Line() << " " << report.problem;
    EXPECT_NE(report.Line().find(std::to_string(MATCHES) + " matches"), std::string::npos) << report.Line();
}

// Through controller events alone: the menu's Start and the result's Replay with A, the matches with the
// d-pad, A, B, the right shoulder and the right stick, the pause opened with Start and left with A on Resume
// or B, and with hints and the story every hint, intro box, prompt and credits moved on with A; no key and
// no mouse button is ever pressed (the pad's focus feeds the pointer and the left button it stands for).
class AutoplayThroughThePad : public AutoplayRun, public testing::WithParamInterface<bool> {};

TEST_P(AutoplayThroughThePad, TheMatchesEndWithEveryCardConservedAndNoKeyPressed) {
    const bool hintsAndStory = GetParam();
    constexpr int MATCHES = 4;
    AutoplayOptions options{MATCHES, false, hintsAndStory, hintsAndStory, 9};
    options.pad = true;
    Autoplay bot(*eng, options);
    bot.Install();
    int keyEdges = 0, rightClicks = 0, pausedFrames = 0;
    Play(bot, MATCHES * 60 * 60 * 25, [&] {
        const engine::Input& input = eng->GetInput();
        for (int k = int(engine::Key::None) + 1; k < int(engine::Key::Count); ++k)
            keyEdges += input.GetKeyDown(engine::Key(k));
        rightClicks += input.GetMouseButtonDown(engine::MouseButton::Right);
        pausedFrames += Vorlo::Root::Durak::PlayerConfig::GamePaused;
    });
    const Vorlo::Bot::AutoplayReport& report = bot.Report();
    EXPECT_TRUE(report.Passed()) << report.Line() << " " << report.problem;
    EXPECT_NE(report.Line().find(std::to_string(MATCHES) + " matches"), std::string::npos) << report.Line();
    EXPECT_EQ(keyEdges, 0) << "the controller's own buttons only";
    EXPECT_EQ(rightClicks, 0);
    EXPECT_GT(report.pauses, 0) << report.ShellingLine();
    EXPECT_GT(pausedFrames, 0);
    EXPECT_FALSE(Vorlo::Root::Durak::PlayerConfig::GamePaused) << "every pause was resumed";
    if (hintsAndStory) {
        EXPECT_GE(report.hintsRead, 21 * MATCHES) << report.Line();
        EXPECT_EQ(report.introsWatched, MATCHES);
    }
}

INSTANTIATE_TEST_SUITE_P(HintsAndStory, AutoplayThroughThePad, testing::Bool());

INSTANTIATE_TEST_SUITE_P(Speeds, AutoplayAtSpeed,
                         testing::Values(Vorlo::Assets::Game::Scripts::Localization::AnimationSpeed::Normal,
                                         Vorlo::Assets::Game::Scripts::Localization::AnimationSpeed::Fast,
                                         Vorlo::Assets::Game::Scripts::Localization::AnimationSpeed::Fastest));

} // namespace
