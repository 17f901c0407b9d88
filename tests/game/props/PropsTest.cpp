// The props as the player meets them in the match rig (on the stand-ins): each is outlined while the button
// is held down on it, the lamp swaps the electric light for the lantern at most once a second, and the
// medicaments calm the hand for the rest of the match. The pointer and the button go through the engine's
// input, aimed where the camera shows each prop.
#include "tests/support/MatchFixture.h"

#include "engine/audio/AudioMixer.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/events/ArtilleryEvents.h"
#include "game/events/EventManager.h"
#include "game/props/Knife.h"
#include "game/props/Lamp.h"
#include "game/props/LightSwitcher.h"
#include "game/props/MedicamentsBuff.h"
#include "game/props/Meds.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/SoundEffects.h"
#include "game/table/CardShaker.h"
#include "game/table/KnifeLight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Vorlo::Root::Durak;
using engine::Vector2;
using engine::Vector3;
using Vorlo::Game::Scripts::Durak::OutlineGameObject;

class Props : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        withShelling = true; // the lamp's light is the scheduler's; its own strikes are held off
        content::SampleSceneSettings settings;
        settings.minTimeBetweenEvents = settings.maxTimeBetweenEvents = 100000;
        Load(settings);
        ActivateController();
        PlacePlayView();
        PlayerConfig::CameraBubble = false; // a prop's point on the screen stays where it was found
        Frames(2);
        knife = scene().FindFirst<Knife>();
        lamp = scene().FindFirst<Lamp>();
        pot = scene().FindFirst<Meds>();
        lights = scene().FindFirst<Vorlo::Assets::Game::Scripts::Durak::LightSwitcher>();
        medicaments = scene().FindFirst<Vorlo::MedicamentsBuff>();
        events = scene().FindFirst<DurakEvents::EventManager>();
        ASSERT_TRUE(knife && lamp && pot && lights && medicaments && events);
    }

    // Where the camera shows the middle of a prop's collider (off the screen for the lamp above the view:
    // the ray through that point still meets it).
    Vector2 On(const OutlineGameObject& prop) {
        const auto* box = prop.GetComponent<engine::BoxCollider>();
        const Vector3 s = dealer->_camera->WorldToScreenPoint(prop.GetTransform().TransformPoint(box->center));
        return {s.x, s.y};
    }
    void Point(Vector2 at) { eng->GetInput().FeedPointer(at); }
    void Button(bool down) {
        eng->GetInput().FeedMouseButton(engine::MouseButton::Left, down);
        Frames(1);
    }
    void Click(Vector2 at) {
        Point(at);
        Frames(1);
        Button(true);
        Button(false);
    }
    static bool Outlined(const OutlineGameObject& prop) {
        const auto& drawn = prop.meshRenderer->materials;
        return prop.isShowingOutline && std::find(drawn.begin(), drawn.end(), prop.outlineMaterial) != drawn.end();
    }
    [[nodiscard]] int Played(const char* clip) const { return nullBackend->Recorder().CountPlayed(clip); }

    Knife* knife{nullptr};
    Lamp* lamp{nullptr};
    Meds* pot{nullptr};
    Vorlo::Assets::Game::Scripts::Durak::LightSwitcher* lights{nullptr};
    Vorlo::MedicamentsBuff* medicaments{nullptr};
    DurakEvents::EventManager* events{nullptr};
};

// Pressed on a prop, the prop is outlined until the button goes up, wherever the pointer is by then;
// pressed anywhere else, nothing is. A card in front of a prop takes nothing from it: the ray looks for the
// props alone.
TEST_F(Props, APropIsOutlinedWhileTheButtonIsHeldDownOnIt) {
    const Vector2 nowhere = eng->ScreenSize() * Vector2(0.5f, 0.97f);
    struct Case {
        const char* what;
        std::function<Vector2()> press;
        std::function<Vector2()> release;
        OutlineGameObject* outlined;
    };
    const Case cases[] = {
        {"the pot, released on it", [&] { return On(*pot); }, [&] { return On(*pot); }, pot},
        {"the pot, released elsewhere", [&] { return On(*pot); }, [&] { return nowhere; }, pot},
        {"the knife", [&] { return On(*knife); }, [&] { return On(*knife); }, knife},
        {"the lamp above the view", [&] { return On(*lamp); }, [&] { return nowhere; }, lamp},
        {"empty space", [&] { return nowhere; }, [&] { return On(*pot); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Point(c.press());
        Frames(1);
        Button(true);
        for (const OutlineGameObject* prop :
             {static_cast<OutlineGameObject*>(knife), static_cast<OutlineGameObject*>(lamp),
              static_cast<OutlineGameObject*>(pot)})
            EXPECT_EQ(Outlined(*prop), prop == c.outlined) << prop->Object().Name();
        Point(c.release());
        Frames(1);
        Button(false);
        for (const OutlineGameObject* prop :
             {static_cast<OutlineGameObject*>(knife), static_cast<OutlineGameObject*>(lamp),
              static_cast<OutlineGameObject*>(pot)}) {
            EXPECT_FALSE(Outlined(*prop)) << prop->Object().Name();
            EXPECT_EQ(prop->meshRenderer->materials.size(), 1u);
        }
    }
}

// While BlockOutline holds (a hint, a direct hit, the result screen) or the game is paused (a click on the
// pause menu over a prop), no outline shows, and one that shows goes at once.
TEST_F(Props, BlockedOutlinesGoAtOnceAndNoneShows) {
    for (bool* hold : {&PlayerConfig::BlockOutline, &PlayerConfig::GamePaused}) {
        SCOPED_TRACE(hold == &PlayerConfig::GamePaused ? "paused" : "outlines blocked");
        Point(On(*pot));
        Frames(1);
        Button(true);
        ASSERT_TRUE(Outlined(*pot));
        *hold = true;
        Frames(1);
        EXPECT_FALSE(Outlined(*pot));
        Button(false);
        Button(true);
        EXPECT_FALSE(Outlined(*pot));
        Button(false);
        *hold = false;
    }
}

// The knife's readiness light puts a rim of its own on the same renderer and tweens its glow through a copy
// of the knife's material: the outline comes and goes beside them and leaves both as they are.
TEST_F(Props, TheKnifesOutlineLeavesItsReadinessLightAsItIs) {
    eng->BeginBatch(); // created once its renderer is set, as a scene builder sets it
    auto* light = knife->Object().AddComponent<KnifeLight>();
    light->knifeRenderer = knife->meshRenderer;
    eng->EndBatch();
    light->SetLit(true);
    Frames(10);
    const auto lit = knife->meshRenderer->materials; // its own (the glow's copy) and the light's rim
    ASSERT_EQ(lit.size(), 2u);
    Point(On(*knife));
    Frames(1);
    Button(true);
    EXPECT_TRUE(Outlined(*knife));
    EXPECT_EQ(knife->meshRenderer->materials.size(), 3u);
    Button(false);
    EXPECT_EQ(knife->meshRenderer->materials, lit);
    light->SetLit(false);
    EXPECT_EQ(knife->meshRenderer->materials.size(), 1u);
}

// The match opens with the electric lamp on ("点灯"). A click on the lamp, once a second has passed since the
// last switch (or the start), puts it out and lights the lantern ("熄灯"); a click within the second after
// that does nothing; the next accepted one swaps them back. A click while clicks are blocked does nothing.
TEST_F(Props, TwoClicksOnTheLampWithinASecondSwitchItOnce) {
    EXPECT_EQ(Played(SoundEffects::LIGHT_ON), 1);
    EXPECT_FALSE(lights->_constantLampLight->Object().ActiveSelf());
    EXPECT_FALSE(lights->_constantLampCardsLight->ActiveSelf());
    const auto lantern = [&] {
        return lights->LanternLit() && events->LightsOff() && lights->_constantLampLight->Object().ActiveSelf() &&
               lights->_constantLampLight->IsPlaying() && lights->_constantLampCardsLight->ActiveSelf() &&
               events->BlinkingLight->intensity == 0.0f;
    };
    Click(On(*lamp)); // under a second since the start
    EXPECT_FALSE(lights->LanternLit());
    eng->StepSeconds(1.0);
    PlayerConfig::BlockInteraction = true;
    Click(On(*lamp));
    EXPECT_FALSE(lights->LanternLit()) << "clicks are blocked";
    PlayerConfig::BlockInteraction = false;
    Click(On(*lamp));
    EXPECT_TRUE(lantern());
    EXPECT_EQ(Played(SoundEffects::LIGHT_OFF), 1);
    eng->StepSeconds(0.5);
    Click(On(*lamp));
    EXPECT_TRUE(lantern()) << "within the second: once";
    EXPECT_EQ(lights->Switches(), 1);
    eng->StepSeconds(0.6);
    Click(On(*lamp));
    EXPECT_FALSE(lights->LanternLit());
    EXPECT_FALSE(events->LightsOff());
    EXPECT_FALSE(lights->_constantLampLight->Object().ActiveSelf());
    EXPECT_FALSE(lights->_constantLampCardsLight->ActiveSelf());
    EXPECT_EQ(Played(SoundEffects::LIGHT_ON), 2);
    Frames(1);
    EXPECT_GT(events->BlinkingLight->intensity, 0.0f) << "the electric light flickers again";
}

// A click on the pot takes effect a second later: the hand trembles at the quiet level from then on however
// the dugout is shelled, "药壶" sounds once, and the pot can be neither clicked nor outlined again. Shelling
// still shakes the view.
TEST_F(Props, TheMedicamentsCalmTheHandForTheRestOfTheMatch) {
    Click(On(*pot));
    eng->StepSeconds(0.9);
    EXPECT_FALSE(medicaments->Used());
    eng->StepSeconds(0.2);
    EXPECT_TRUE(medicaments->Used());
    EXPECT_EQ(CardShaker::GetInstance().ShakePower, CardShaker::QUIET_POWER);
    EXPECT_EQ(Played(SoundEffects::MEDICAMENTS), 1);
    EXPECT_FALSE(pot->GetComponent<engine::BoxCollider>()->Enabled());
    Point(On(*pot));
    Frames(1);
    Button(true);
    EXPECT_FALSE(Outlined(*pot));
    Button(false);

    events->StartTask(events->GetEvent(DurakEvents::EventType::Close).Enter());
    eng->StepSeconds(5.1);
    ASSERT_EQ(events->GetEvent(DurakEvents::EventType::Close).Strikes(), 1);
    EXPECT_EQ(CardShaker::GetInstance().ShakePower, CardShaker::QUIET_POWER);
    EXPECT_GT(glm::length(dealer->_camera->GetTransform().LocalPosition()), 0.0f);
}

TEST_F(Props, AClickOnThePotDoesNothingWhilePausedBlockedOrAfterTheMatch) {
    struct Case {
        const char* what;
        std::function<void()> hold;
        std::function<void()> release;
    };
    const Case cases[] = {
        {"paused", [] { PlayerConfig::GamePaused = true; }, [] { PlayerConfig::GamePaused = false; }},
        {"clicks blocked", [] { PlayerConfig::BlockInteraction = true; },
         [] { PlayerConfig::BlockInteraction = false; }},
        {"after the match", [] { Vorlo::Root::MainEventBus::GameEnded.Raise(); }, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hold();
        Click(On(*pot));
        eng->StepSeconds(1.5);
        EXPECT_FALSE(medicaments->Used());
        EXPECT_EQ(Played(SoundEffects::MEDICAMENTS), 0);
        c.release();
    }
}

} // namespace
