// The shelling's scheduler in the match rig (on the stand-ins): when the events come, which kind, from where
// they push the lamp, and the lamp's flicker.
#include "tests/support/MatchFixture.h"

#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "game/events/EventManager.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Vorlo::Root::Durak;
using namespace Vorlo::Root::Durak::DurakEvents;
using engine::Vector3;

class Scheduler : public testing_support::MatchFixture {
protected:
    // The controller and the shelling started, the opening held off; the pause range as given.
    void Start(int minRef, int maxRef) {
        withShelling = true;
        content::SampleSceneSettings settings;
        settings.minTimeBetweenEvents = minRef;
        settings.maxTimeBetweenEvents = maxRef;
        Load(settings);
        ActivateController();
        events = scene().FindFirst<EventManager>();
        ASSERT_NE(events, nullptr);
    }
    [[nodiscard]] int Strikes() const {
        return events->GetEvent(EventType::Near).Strikes() + events->GetEvent(EventType::Close).Strikes() +
               events->GetEvent(EventType::Direct).Strikes();
    }
    EventManager* events{nullptr};
};

// While a hint shows or the pause menu is open no time passes for the events; the lamp flickers on.
TEST_F(Scheduler, ThePauseStandsStillWhileAHintShowsOrTheGameIsPausedAndTheLampFlickersOn) {
    Start(1000, 1000);
    for (bool* hold : {&PlayerConfig::HintShows, &PlayerConfig::GamePaused}) {
        Frames(6);
        const float running = events->Timer();
        EXPECT_GT(running, 0.0f);
        *hold = true;
        std::set<float> intensities;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            intensities.insert(events->BlinkingLight->intensity);
            EXPECT_GE(events->BlinkingLight->intensity, EventManager::FLICKER_LOW);
            EXPECT_LE(events->BlinkingLight->intensity, EventManager::FLICKER_HIGH);
        }
        EXPECT_EQ(events->Timer(), running);
        EXPECT_GT(intensities.size(), 20u) << "the light flickers from frame to frame";
        *hold = false;
        Frames(1);
        EXPECT_GT(events->Timer(), running);
    }
}

// A draw from 0 to just under 1 picks near up to 0.52, close up to 0.52 + 0.28 (0.79999995 in single
// precision), direct above.
TEST_F(Scheduler, TheDrawGivesEachKindItsShare) {
    const std::pair<float, EventType> cases[] = {
        {0.0f, EventType::Near},         {0.52f, EventType::Near},  {0.5200001f, EventType::Close},
        {0.79999995f, EventType::Close}, {0.8f, EventType::Direct}, {EventManager::LARGEST_DRAW, EventType::Direct},
    };
    for (const auto& [r, type] : cases)
        EXPECT_EQ(EventManager::EventTypeFor(r), type) << r;
}

// The pause range follows the deck: the reference range with a full deck, half of it (in whole seconds)
// with an empty one, so that shelling grows more frequent as the deck runs down.
TEST_F(Scheduler, ThePauseRangeShrinksToHalfAsTheDeckRunsDown) {
    Start(1000, 1000);
    struct Case {
        int minRef, maxRef, deck;
        int min, max;
    };
    const Case cases[] = {
        {20, 40, 36, 20, 40}, {20, 40, 18, 15, 30}, {20, 40, 0, 10, 20},
        {7, 15, 0, 3, 7},     {7, 15, 36, 6, 14}, // odd references: half of each is rounded down twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minRef << ".." << c.maxRef << " with " << c.deck << " in the deck");
        events->minTimeBetweenEventsRef = c.minRef;
        events->maxTimeBetweenEventsRef = c.maxRef;
        dealer->CardInColoda.Clear();
        FillDeck(c.deck);
        Frames(1);
        EXPECT_EQ(events->MinTimeBetweenEvents(), c.min);
        EXPECT_EQ(events->MaxTimeBetweenEvents(), c.max);
    }
}

// Pauses of one second and events of six or more: every event that falls due while another runs is dropped
// and a new pause drawn, so the first ten seconds see one strike, not five or more.
TEST_F(Scheduler, AnEventThatFallsDueWhileAnotherRunsIsDropped) {
    Start(1, 2);
    FillDeck(36); // a full deck keeps the pause at one second
    eng->StepSeconds(4.0);
    EXPECT_TRUE(events->IsEventRunning());
    EXPECT_EQ(events->RandomTimeValue(), 1) << "a new pause is drawn all the same";
    eng->StepSeconds(6.5);
    EXPECT_EQ(Strikes(), 1);
    eng->StepSeconds(20.0); // each event takes six seconds or more, and the next waits for a draw after it
    EXPECT_GE(Strikes(), 2);
    EXPECT_LE(Strikes(), 4);
}

// Successive explosions go off beside the lamp's rest from alternate sides: -0.2, then +0.2 along its right
// and forward axes, starting with -0.2.
TEST_F(Scheduler, SuccessiveExplosionsComeFromAlternateSidesOfTheLamp) {
    Start(1000, 1000);
    const engine::Transform& rest = *events->ropeRigidbody->GetTransform().Parent();
    for (const float side : {-0.2f, 0.2f, -0.2f, 0.2f}) {
        const Vector3 expected = rest.Position() + (rest.Right() + rest.Forward()) * side;
        EXPECT_LT(glm::distance(events->GetRandomExplodePosition(), expected), 1e-6f) << side;
    }
}

// Switched off, the lamp stays dark whatever a strike's shake; switched on it flickers again from the next
// frame, dimmed by 4.5 x the shake strength, its bulb glowing in step.
TEST_F(Scheduler, TheLampSwitchedOffStaysDarkWhateverTheShake) {
    Start(1000, 1000);
    events->ShakeLightsOff();
    events->CurrentShakeValue = 0.1f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        EXPECT_EQ(events->BlinkingLight->intensity, 0.0f);
        EXPECT_EQ(events->_lightEmission->GetColor(engine::MaterialProperties::EMISSION_COLOR), engine::Color::Clear());
    }
    events->ShakeLightsOn();
    Frames(1);
    const float intensity = events->BlinkingLight->intensity;
    EXPECT_GE(intensity, 0.8f - 0.45f - 1e-6f);
    EXPECT_LE(intensity, 1.1f - 0.45f + 1e-6f);
    const engine::Color own = events->_lightEmission->color;
    const engine::Color glow = events->_lightEmission->GetColor(engine::MaterialProperties::EMISSION_COLOR);
    EXPECT_NEAR(glow.r, own.r * intensity, 1e-6f);
    EXPECT_NEAR(glow.a, own.a * intensity, 1e-6f);
}

// The end of the match stops the shelling: an event waiting to strike never strikes, none comes after, and
// a direct hit that has blacked the screen out gives it back (the result screen keeps the player blocked).
TEST_F(Scheduler, TheEndOfTheMatchStopsTheShellingAndLiftsADirectHitsBlackOut) {
    for (const bool inBlackout : {false, true}) {
        SCOPED_TRACE(inBlackout ? "in a direct hit's black-out" : "an event waiting to strike");
        PlayerConfig::ResetForMatch();
        Start(1000, 1000);
        events->StartTask(events->GetEvent(inBlackout ? EventType::Direct : EventType::Near).Enter());
        eng->StepSeconds(inBlackout ? 6.0 : 2.0);
        ASSERT_EQ(PlayerConfig::ArtilleryShock, inBlackout);
        const int before = Strikes();
        PlayerConfig::BlockPlayer = PlayerConfig::BlockInteraction = PlayerConfig::BlockOutline = true; // the result
        Vorlo::Root::MainEventBus::GameEnded.Raise();
        Frames(1);
        EXPECT_FALSE(PlayerConfig::ArtilleryShock);
        EXPECT_FALSE(events->directArtilleryCanvas->ActiveSelf());
        EXPECT_TRUE(PlayerConfig::BlockPlayer && PlayerConfig::BlockInteraction && PlayerConfig::BlockOutline);
        events->minTimeBetweenEventsRef = 1; // the scheduler would draw again at once
        events->maxTimeBetweenEventsRef = 2;
        eng->StepSeconds(30.0);
        EXPECT_EQ(Strikes(), before);
    }
}

} // namespace
