// The three strikes as the player meets them in the match rig (on the stand-ins): the wait, the shaken view
// and hand, the lamp pushed on its rope, the explosion heard, the decay of the shake; and the direct hit's
// black-out, which puts a dragged card back and locks the player until it is over.
#include "tests/support/MatchFixture.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "game/autoplay/TablePlayer.h"
#include "game/events/ArtilleryEvents.h"
#include "game/events/EventManager.h"
#include "game/match/PlayerTurnState.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/SoundEffects.h"
#include "game/table/CardHandler.h"
#include "game/table/CardShaker.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Vorlo::Root::Durak;
using namespace Vorlo::Root::Durak::DurakEvents;
using engine::Vector2;
using engine::Vector3;
using CT = CardTypes;
using MT = MastTypes;

class Strikes : public testing_support::MatchFixture {
protected:
    // The match at the play view with its scheduler held off: the test starts each strike itself.
    void Start() {
        withShelling = true;
        content::SampleSceneSettings settings;
        settings.minTimeBetweenEvents = settings.maxTimeBetweenEvents = 100000;
        Load(settings);
        ActivateController();
        PlacePlayView();
        FillDeck(3);
        events = scene().FindFirst<EventManager>();
        ASSERT_NE(events, nullptr);
        Frames(2);
    }
    void Strike(EventType type) { events->StartTask(events->GetEvent(type).Enter()); }
    [[nodiscard]] float ExplosionLevel(const char* clip) const {
        for (const auto& r : nullBackend->Recorder().Played())
            if (r.clip == clip) return r.volume;
        return -1.0f;
    }
    [[nodiscard]] Vector3 CameraOffset() const { return dealer->_camera->GetTransform().LocalPosition(); }
    EventManager* events{nullptr};
};

// Each strike comes 5 s after it starts, the pause menu open or not. It makes the hand tremble harder by its
// shake value, dims the lamp by it, pushes the lamp away from the blast, is heard (far and soft for a near
// strike, near and louder for a close one and a direct hit), and shakes the view, which comes back to rest;
// the shake strength then decays to nothing in 5 s.
TEST_F(Strikes, EachStrikeLandsAfterItsWaitAndShakesTheViewTheHandAndTheLamp) {
    struct Case {
        EventType type;
        const char* clip;
        float loudness;
        bool paused;
    };
    for (const Case c :
         {Case{EventType::Near, SoundEffects::EXPLOSION_FAR, NearArtilleryEvent::LOUDNESS, false},
          Case{EventType::Close, SoundEffects::EXPLOSION_NEAR, CloseArtilleryEvent::LOUDNESS, true},
          Case{EventType::Direct, SoundEffects::EXPLOSION_NEAR, DirectArtilleryEvent::LOUDNESS, false}}) {
        SCOPED_TRACE(c.clip);
        SCOPED_TRACE(c.paused ? "the pause menu open" : "playing");
        CardShaker::GetInstance().Reset();
        PlayerConfig::ResetForMatch();
        Start();
        nullBackend->Recorder().ClearRecords();
        const float value = c.type == EventType::Near    ? events->nearShakeValue
                            : c.type == EventType::Close ? events->closeShakeValue
                                                         : events->directShakeValue;
        const float power = CardShaker::GetInstance().ShakePower;
        const engine::Rigidbody& lamp = *events->ropeRigidbody;
        Strike(c.type);
        PlayerConfig::GamePaused = c.paused; // the game's time runs on: the strike comes all the same
        eng->StepSeconds(4.9);
        EXPECT_EQ(events->GetEvent(c.type).Strikes(), 0);
        EXPECT_EQ(glm::length(lamp.Velocity()), 0.0f);
        for (int i = 0; i < 12 && events->GetEvent(c.type).Strikes() == 0; ++i)
            Frames(1);
        ASSERT_EQ(events->GetEvent(c.type).Strikes(), 1);
        EXPECT_FLOAT_EQ(CardShaker::GetInstance().ShakePower, power + value);
        EXPECT_FLOAT_EQ(events->CurrentShakeValue, value);
        EXPECT_EQ(nullBackend->Recorder().CountPlayed(c.clip), 1);
        EXPECT_NEAR(ExplosionLevel(c.clip), c.loudness, 1e-6f) << "at the full effects' volume";
        Frames(3);
        EXPECT_GT(glm::length(lamp.Velocity()), 0.05f) << "the lamp swings";
        EXPECT_GT(glm::length(CameraOffset()), 0.0f) << "the view shakes";
        eng->StepSeconds(1.0);
        EXPECT_EQ(CameraOffset(), Vector3(0.0f)) << "and comes back to rest";
        eng->StepSeconds(c.type == EventType::Direct ? 9.5 : 5.2);
        EXPECT_EQ(events->CurrentShakeValue, 0.0f);
        EXPECT_FALSE(events->IsEventRunning() && events->CurrentEvent() == &events->GetEvent(c.type));
        PlayerConfig::GamePaused = false;
    }
}

// A direct hit while the player drags a card: the card goes back into the hand, the screen goes black for
// three seconds and fades back over two, and the player can neither act nor turn the camera until three
// seconds after the fade began; then everything is given back.
TEST_F(Strikes, ADirectHitPutsADraggedCardBackAndLocksThePlayerUntilItIsOver) {
    Start();
    GameRules::Toose = MT::SPADE;
    GivePlayer({{CT::SIX, MT::HEART}, {CT::NINE, MT::CLUB}, {CT::TEN, MT::DIAMOND}});
    GiveEnemy({{CT::SEVEN, MT::DIAMOND}});
    GameRules::PlayerAttack = true;
    for (CardHandler* c : dealer->PlayerHandle.CardsInHand)
        c->SetLayer(MatchLayers::Card());
    dealer->StartTask(dealer->SetState(dealer->GetState<PlayerTurnState>()));
    for (int i = 0; i < 600 && dealer->IsTranslating(); ++i)
        Frames(1);
    Frames(30);
    ASSERT_TRUE(dealer->MayPlayerAct());

    // Pick a card up and hold it over the table.
    const Vorlo::Bot::TablePlayer eye(*eng, *dealer, 1);
    CardHandler* card = dealer->PlayerHandle.CardsInHand.front();
    eng->GetInput().FeedPointer(eye.PickPoint(*card).value());
    for (int i = 0; i < 60 && !(dealer->SelectedCard() == card && !card->IsSelectRunning()); ++i)
        Frames(1);
    eng->GetInput().FeedMouseButton(engine::MouseButton::Left, true);
    Frames(2);
    ASSERT_EQ(dealer->CardInHand, card);

    Strike(EventType::Direct);
    engine::ui::CanvasGroup* blackout = events->directArtilleryCanvasGroup;
    eng->StepSeconds(4.9);
    EXPECT_EQ(dealer->CardInHand, card) << "nothing before the strike";
    for (int i = 0; i < 12 && !PlayerConfig::ArtilleryShock; ++i)
        Frames(1);
    ASSERT_TRUE(PlayerConfig::ArtilleryShock);
    const double struck = eng->GetTime().ScaledTime();
    EXPECT_EQ(dealer->CardInHand, nullptr) << "the held card drops back";
    EXPECT_NE(std::find(dealer->PlayerHandle.CardsInHand.begin(), dealer->PlayerHandle.CardsInHand.end(), card),
              dealer->PlayerHandle.CardsInHand.end());
    EXPECT_TRUE(PlayerConfig::BlockPlayer && PlayerConfig::BlockOutline && PlayerConfig::BlockInteraction);
    EXPECT_FALSE(PlayerConfig::CameraControl);
    EXPECT_TRUE(blackout->Object().ActiveSelf());
    EXPECT_TRUE(blackout->blocksRaycasts);
    EXPECT_FALSE(dealer->MayPlayerAct());

    // Black from half a second into the shake, for three seconds; then the fade out.
    eng->StepSeconds(0.7);
    EXPECT_FLOAT_EQ(blackout->alpha, 1.0f);
    eng->StepSeconds(2.8);
    EXPECT_FLOAT_EQ(blackout->alpha, 1.0f);
    eng->StepSeconds(1.0);
    EXPECT_GT(blackout->alpha, 0.0f);
    EXPECT_LT(blackout->alpha, 1.0f);
    EXPECT_FALSE(blackout->blocksRaycasts) << "the fading screen no longer takes the pointer";
    EXPECT_TRUE(PlayerConfig::ArtilleryShock);

    // The lock holds until 3 s after the fade began: about 6.5 s after the strike.
    while (PlayerConfig::ArtilleryShock && eng->GetTime().ScaledTime() - struck < 10.0)
        Frames(1);
    EXPECT_NEAR(eng->GetTime().ScaledTime() - struck, 6.6, 0.1);
    EXPECT_FALSE(PlayerConfig::BlockPlayer || PlayerConfig::BlockOutline || PlayerConfig::BlockInteraction);
    EXPECT_TRUE(PlayerConfig::CameraControl);
    EXPECT_FALSE(blackout->Object().ActiveSelf());
    eng->GetInput().FeedMouseButton(engine::MouseButton::Left, false);
    Frames(2);
    EXPECT_TRUE(dealer->MayPlayerAct());
}

} // namespace
