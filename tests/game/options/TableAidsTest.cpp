// The player's options at the table, on the match rig: why the table refuses a card (its own rules'
// answer), the lift of exactly the cards that may be laid now, the calmer view under reduced motion and the
// match's moves and waits at the faster speeds.
#include "tests/support/MatchFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/events/ArtilleryEvents.h"
#include "game/events/EventManager.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/PlayerTurnState.h"
#include "game/options/PlayableCardAssist.h"
#include "game/options/RefusalNotice.h"
#include "game/shared/GameRules.h"
#include "game/shared/Language.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/SoldierAnimation.h"
#include "game/table/CardHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Vorlo::Root::Durak;
using Vorlo::Assets::Game::Scripts::Localization::AnimationSpeed;
using Vorlo::Assets::Game::Scripts::Localization::MotionLevel;
using Vorlo::Assets::Game::Scripts::Localization::PlayerOptions;
using CT = CardTypes;
using MT = MastTypes;

class TableAids : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        Load();
        ActivateController();
        GameRules::Toose = MT::HEART;
    }
    void SetOptions(void (*change)(PlayerOptions&)) {
        PlayerOptions o = userSettings.Options();
        change(o);
        userSettings.SetOptions(o);
    }
    // The player's turn as the state machine enters it, settled.
    void PlayersTurn(bool attacking) {
        GameRules::PlayerAttack = attacking;
        dealer->enemyAnimator->SetBool(SoldierAnimation::PLAYER_TURN, true); // he already looks at the player
        dealer->StartTask(dealer->SetState(dealer->GetState<PlayerTurnState>()));
        for (int i = 0; i < 600 && dealer->IsTranslating(); ++i)
            Frames(1);
        Frames(20);
    }
    std::set<std::string> Lifted() const { // the lifted hand cards, "SEVEN, SPADE" and so on
        std::set<std::string> s;
        for (CardHandler* c : dealer->PlayerHandle.CardsInHand)
            if (c->assistLift > 0.0f) s.insert(c->AttachedCard->Identifier->ToString());
        return s;
    }
    static std::set<std::string> Names(std::initializer_list<RankSuit> cards) {
        std::set<std::string> s;
        for (const auto& [rank, suit] : cards)
            s.insert(CardIdentifier(rank, suit).ToString());
        return s;
    }
    int callbacks{0};
    GameTable::Callback Counting() {
        return [this](CardHandler*, bool) { ++callbacks; };
    }
};

TEST_F(TableAids, ACoverIsRefusedForItsSuitOrForBeingLowAsTheBeatRuleSays) {
    struct Case {
        RankSuit attack, defence;
        MoveRefusal expected;
    };
    const Case cases[] = {
        {{CT::NINE, MT::SPADE}, {CT::TEN, MT::CLUB}, MoveRefusal::NotSameSuit},  // another plain suit
        {{CT::NINE, MT::HEART}, {CT::ACE, MT::SPADE}, MoveRefusal::NotSameSuit}, // a plain card on a trump
        {{CT::TEN, MT::SPADE}, {CT::NINE, MT::SPADE}, MoveRefusal::TooLow},
        {{CT::TEN, MT::SPADE}, {CT::TEN, MT::SPADE}, MoveRefusal::TooLow},  // equal never beats
        {{CT::JACK, MT::HEART}, {CT::TEN, MT::HEART}, MoveRefusal::TooLow}, // a low trump on a trump
        {{CT::QUEEN, MT::SPADE}, {CT::KING, MT::SPADE}, MoveRefusal::None}, // higher, same suit
        {{CT::ACE, MT::CLUB}, {CT::SIX, MT::HEART}, MoveRefusal::None},     // any trump on a plain card
    };
    for (const Case& c : cases) {
        CardHandler* attack = MakeCard(c.attack.first, c.attack.second);
        CardHandler* defence = MakeCard(c.defence.first, c.defence.second);
        SCOPED_TRACE(defence->AttachedCard->Identifier->ToString() + " on " +
                     attack->AttachedCard->Identifier->ToString());
        EXPECT_EQ(GameTable::BeatRefusal(attack, defence), c.expected);
        EXPECT_EQ(table->CheckCardBool(attack, defence), c.expected == MoveRefusal::None) << "one rule, one answer";
    }
}

TEST_F(TableAids, AnAttackIsRefusedForItsRankAFullTableOrADefenderWithoutCards) {
    struct Case {
        const char* position;
        std::vector<RankSuit> onTable; // attack cards laid before, the player attacking
        int soldiersCards;
        RankSuit card;
        MoveRefusal expected;
    };
    const std::vector<Case> cases = {
        {"an empty table", {}, 2, {CT::ACE, MT::CLUB}, MoveRefusal::None},
        {"a rank on the table", {{CT::SEVEN, MT::SPADE}}, 3, {CT::SEVEN, MT::CLUB}, MoveRefusal::None},
        {"a rank not on the table", {{CT::SEVEN, MT::SPADE}}, 3, {CT::EIGHT, MT::SPADE}, MoveRefusal::RankNotOnTable},
        {"an empty-handed soldier",
         {{CT::SEVEN, MT::SPADE}},
         1,
         {CT::SEVEN, MT::CLUB},
         MoveRefusal::DefenderOutOfCards},
        {"five attacks",
         {{CT::SIX, MT::SPADE},
          {CT::SIX, MT::CLUB},
          {CT::SIX, MT::DIAMOND},
          {CT::SEVEN, MT::SPADE},
          {CT::SEVEN, MT::CLUB}},
         9,
         {CT::SIX, MT::HEART},
         MoveRefusal::TableFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        table->ResetAllTable();
        dealer->EnemyHandle.CardsInHand.clear();
        GameRules::PlayerAttack = true;
        std::vector<RankSuit> soldier;
        for (int i = 0; i < c.soldiersCards; ++i)
            soldier.push_back({CT::TWO, MT::DIAMOND});
        for (const RankSuit& card : soldier)
            GiveEnemy({card});
        for (const RankSuit& card : c.onTable)
            table->AddCard(MakeCard(card.first, card.second), true, nullptr, nullptr);
        callbacks = 0;
        CardHandler* card = MakeCard(c.card.first, c.card.second);
        EXPECT_EQ(table->PlayerAttackRefusal(card), c.expected);
        EXPECT_EQ(table->IsPlayableByPlayer(card), c.expected == MoveRefusal::None);
        EXPECT_EQ(table->CheckTable(card, true, Counting()), c.expected);
        EXPECT_EQ(callbacks, c.expected == MoveRefusal::None ? 1 : 0) << "a refused card is not laid";
    }
}

TEST_F(TableAids, TheRefusalLineSpeaksThePlayersLanguageOnlyWhenAskedAndFades) {
    Vorlo::Options::RefusalNotice* notice = scene().FindFirst<Vorlo::Options::RefusalNotice>();
    ASSERT_NE(notice, nullptr);
    Frames(1);
    MoveRefusalEvents::Refused.Raise(MoveRefusal::TooLow);
    Frames(1);
    EXPECT_EQ(notice->Shown(), MoveRefusal::None) << "off by default";
    EXPECT_EQ(notice->group->alpha, 0.0f);

    SetOptions([](PlayerOptions& o) { o.explainRefusals = true; });
    MoveRefusalEvents::Refused.Raise(MoveRefusal::TooLow);
    Frames(1);
    EXPECT_EQ(notice->Shown(), MoveRefusal::TooLow);
    EXPECT_EQ(notice->line->GetText(), "That card is lower: it does not beat it");
    EXPECT_EQ(notice->group->alpha, 1.0f);
    MoveRefusalEvents::Refused.Raise(MoveRefusal::RankNotOnTable); // a new one replaces the line
    Frames(1);
    EXPECT_EQ(notice->line->GetText(), "Only a rank that is already on the table can be added");
    userSettings.SetLanguageKey(int(Vorlo::Assets::Game::Scripts::Localization::Language::Russian));
    Frames(1);
    EXPECT_EQ(notice->line->GetText(), "Подкидывать можно только карты того же достоинства, что на столе");
    eng->StepSeconds(Vorlo::Options::RefusalNotice::HOLD - 0.1);
    EXPECT_EQ(notice->group->alpha, 1.0f);
    eng->StepSeconds(Vorlo::Options::RefusalNotice::FADE + 0.2);
    EXPECT_EQ(notice->group->alpha, 0.0f);
    EXPECT_EQ(notice->Shown(), MoveRefusal::None);
}

TEST_F(TableAids, TheAssistLiftsExactlyTheCardsTheTableWouldTakeAndNoneWhileTheSoldierActs) {
    SetOptions([](PlayerOptions& o) { o.playableAssist = true; });
    PlacePlayView();
    FillDeck(3);
    GivePlayer({{CT::SEVEN, MT::CLUB},
                {CT::NINE, MT::SPADE},
                {CT::KING, MT::SPADE},
                {CT::SIX, MT::HEART},
                {CT::SEVEN, MT::DIAMOND}});
    GiveEnemy({{CT::TWO, MT::CLUB}, {CT::THREE, MT::CLUB}, {CT::FOUR, MT::CLUB}});
    for (CardHandler* c : dealer->PlayerHandle.CardsInHand)
        c->SetLayer(MatchLayers::Card());

    // Attacking an empty table: every card.
    PlayersTurn(true);
    EXPECT_EQ(Lifted(), Names({{CT::SEVEN, MT::CLUB},
                               {CT::NINE, MT::SPADE},
                               {CT::KING, MT::SPADE},
                               {CT::SIX, MT::HEART},
                               {CT::SEVEN, MT::DIAMOND}}));

    // A seven of spades covered by the soldier's king of clubs: the sevens and the king.
    CardHandler* seven = MakeCard(CT::SEVEN, MT::SPADE);
    table->AddCard(seven, true, nullptr, nullptr);
    table->AddCard(MakeCard(CT::KING, MT::CLUB), false, nullptr, seven);
    Frames(10);
    EXPECT_EQ(Lifted(), Names({{CT::SEVEN, MT::CLUB}, {CT::KING, MT::SPADE}, {CT::SEVEN, MT::DIAMOND}}));

    // Defending two attacks (trumps are hearts), the first covered already: what beats the open eight of spades.
    table->ResetAllTable();
    GameRules::PlayerAttack = false;
    CardHandler* covered = MakeCard(CT::TEN, MT::CLUB);
    table->AddCard(covered, false, nullptr, nullptr);
    table->AddCard(MakeCard(CT::JACK, MT::CLUB), true, nullptr, covered);
    table->AddCard(MakeCard(CT::EIGHT, MT::SPADE), false, nullptr, nullptr);
    Frames(10);
    EXPECT_EQ(Lifted(), Names({{CT::NINE, MT::SPADE}, {CT::KING, MT::SPADE}, {CT::SIX, MT::HEART}}));

    // The soldier's move: nothing is lifted, and the lift is gone within a few frames.
    dealer->StartTask(dealer->SetState(dealer->GetState<EnemyTurnState>()));
    Frames(10);
    EXPECT_TRUE(Lifted().empty());

    // Turned off, the assist lifts nothing even in the player's turn.
    SetOptions([](PlayerOptions& o) { o.playableAssist = false; });
    table->ResetAllTable();
    PlayersTurn(true);
    EXPECT_TRUE(Lifted().empty());
}

// At each speed the soldier's turn and the player's hold every wait and move in proportion: the soldier turns
// to his turn, waits before his attack, lays the card, waits after it and turns back to the player, whose
// hand is then re-laid, all in 1/pace of the time.
TEST_F(TableAids, AtEachSpeedTheMatchsWaitsAndMovesShrinkTogether) {
    PlacePlayView();
    FillDeck(6);
    struct Case {
        AnimationSpeed speed;
        float pace;
    };
    double laidAtNormal = 0, turnAtNormal = 0;
    for (const Case c : {Case{AnimationSpeed::Normal, 1.0f}, Case{AnimationSpeed::Fast, PlayerOptions::FAST_PACE},
                         Case{AnimationSpeed::Fastest, PlayerOptions::FASTEST_PACE}}) {
        SCOPED_TRACE(int(c.speed));
        for (int i = 0; i < 600 && dealer->IsTranslating(); ++i) // the last case's turn settles
            Frames(1);
        PlayerOptions o = userSettings.Options();
        o.speed = c.speed;
        userSettings.SetOptions(o);
        EXPECT_FLOAT_EQ(o.Pace(), c.pace);
        table->ResetAllTable();
        dealer->PlayerHandle.CardsInHand.clear();
        dealer->EnemyHandle.CardsInHand.clear();
        GivePlayer({{CT::KING, MT::CLUB}, {CT::ACE, MT::CLUB}, {CT::QUEEN, MT::CLUB}});
        GiveEnemy({{CT::SEVEN, MT::SPADE}, {CT::NINE, MT::DIAMOND}});

        // The soldier attacks: from his turn's start until his card has come to rest on the table, and until
        // the player's hand is re-laid for the answer.
        GameRules::PlayerAttack = false;
        dealer->enemyAnimator->SetBool(SoldierAnimation::ENEMY_TURN, false);
        dealer->enemyAnimator->SetBool(SoldierAnimation::PLAYER_TURN, true);
        dealer->StartTask(dealer->SetState(dealer->GetState<EnemyTurnState>()));
        const double start = eng->GetTime().ScaledTime();
        for (int i = 0; i < 1200 && table->AttackingCards.empty(); ++i)
            Frames(1);
        ASSERT_EQ(table->AttackingCards.size(), 1u);
        CardHandler* laid = table->AttackingCards.front();
        engine::Vector3 last = laid->GetTransform().Position();
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            const engine::Vector3 now = laid->GetTransform().Position();
            if (now == last) break;
            last = now;
        }
        const double atRest = eng->GetTime().ScaledTime() - start;
        for (int i = 0; i < 1200 && !(dealer->IsCurrent<PlayerTurnState>() && dealer->IsSorting); ++i)
            Frames(1);
        ASSERT_TRUE(dealer->IsCurrent<PlayerTurnState>());
        const double turn = eng->GetTime().ScaledTime() - start;

        if (c.speed == AnimationSpeed::Normal) {
            laidAtNormal = atRest, turnAtNormal = turn;
            // He turns, waits, lays for a second, waits after the card and turns back to the player.
            EXPECT_GT(turn, EnemyTurnState::TURN_ANIMATION_TIME + EnemyTurnState::BEFORE_ATTACK_TIME +
                                EnemyTurnState::AFTER_CARD_TIME + PlayerTurnState::TURN_ANIMATION_TIME);
            continue;
        }
        const double frame = 1.0 / 60.0;
        EXPECT_NEAR(atRest, laidAtNormal / c.pace, 3 * frame);
        EXPECT_NEAR(turn, turnAtNormal / c.pace, 4 * frame);
    }
}

// Reduced motion calms the view and not the match: a strike shakes the camera by a fraction (or not at
// all), the direct hit's black-out is only a dim, and the player is locked exactly as long.
class CalmerView : public testing_support::MatchFixture {
protected:
    void Start() {
        withShelling = true;
        content::SampleSceneSettings settings;
        settings.minTimeBetweenEvents = settings.maxTimeBetweenEvents = 100000;
        Load(settings);
        ActivateController();
        PlacePlayView();
        FillDeck(3);
        events = scene().FindFirst<DurakEvents::EventManager>();
        ASSERT_NE(events, nullptr);
        Frames(2);
    }
    struct Measured {
        float largestShake{0}; // the camera's largest offset from its rest, metres
        float darkest{0};      // the black-out's highest alpha
        double locked{0};      // seconds the player was locked
    };
    Measured DirectHit() {
        Measured m;
        events->StartTask(events->GetEvent(DurakEvents::EventType::Direct).Enter());
        double lockedAt = -1;
        for (int i = 0; i < 60 * 20; ++i) {
            Frames(1);
            m.largestShake = std::max(m.largestShake, glm::length(dealer->_camera->GetTransform().LocalPosition()));
            m.darkest = std::max(m.darkest, events->directArtilleryCanvasGroup->alpha);
            const double now = eng->GetTime().ScaledTime();
            if (PlayerConfig::ArtilleryShock && lockedAt < 0) lockedAt = now;
            if (!PlayerConfig::ArtilleryShock && lockedAt >= 0) {
                m.locked = now - lockedAt;
                break;
            }
        }
        return m;
    }
    DurakEvents::EventManager* events{nullptr};
};

TEST_F(CalmerView, ReducedMotionScalesTheShakeDimsTheBlackOutAndKeepsTheLock) {
    struct Case {
        MotionLevel motion;
        float shakeShare; // of the full shake
        float darkest;
    };
    Measured full;
    for (const Case c : {Case{MotionLevel::Full, 1.0f, 1.0f},
                         Case{MotionLevel::Reduced, PlayerOptions::REDUCED_MOTION, PlayerOptions::REDUCED_BLACKOUT},
                         Case{MotionLevel::Off, 0.0f, PlayerOptions::NO_MOTION_BLACKOUT}}) {
        SCOPED_TRACE(int(c.motion));
        PlayerConfig::ResetForMatch();
        Start();
        PlayerOptions o = userSettings.Options();
        o.motion = c.motion;
        userSettings.SetOptions(o);
        engine::SharedRandom::Seed(5); // the same shake path each time
        const Measured m = DirectHit();
        EXPECT_NEAR(m.darkest, c.darkest, 1e-4f);
        if (c.motion == MotionLevel::Full) {
            full = m;
            EXPECT_GT(full.largestShake, 0.001f);
            continue;
        }
        EXPECT_NEAR(m.largestShake, full.largestShake * c.shakeShare, full.largestShake * 0.05f);
        EXPECT_NEAR(m.locked, full.locked, 1.0 / 30.0) << "the match's timing is the same";
    }
}

} // namespace
