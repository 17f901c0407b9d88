#pragma once
// The three kinds of shelling. Each waits WAIT before it strikes; a near or close strike shakes the camera
// for a second and lets the shake strength decay after it; a direct hit blacks the screen out and locks the
// player from the strike to its end (about 11.5 s in all):
//
//                     near      close     direct
//   chance            0.52      0.28      0.2       (EventManager)
//   shake value       0.013     0.055     0.1       (EventManager, set by the scene)
//   lamp impulse      10        20        30
//   camera shake      0.01/100  0.05/15   0.15/15   strength (metres) / vibrato
//   explosion heard   far, soft near      near, full
//
// A direct hit: the overlay shows and the hints are hidden, the player is locked (ArtilleryShock, the
// blocks, no camera control) and a held card drops back (MainEventBus::ArtilleryEvent); half a second
// into the shake the screen goes black for 3 s and fades back over 2 s; 3 s after the fade began the lock
// is lifted.
#include "game/events/BaseEvent.h"

namespace Vorlo::Root::Durak::DurakEvents {

class NearArtilleryEvent final : public BaseEvent {
public:
    static constexpr float FORCE = 10.0f;
    static constexpr float CAMERA_STRENGTH = 0.01f;
    static constexpr int VIBRATO = 100;
    static constexpr float LOUDNESS = 0.55f;
    static constexpr int DUST = 20;

    using BaseEvent::BaseEvent;
    engine::Task Enter() override;
    engine::Task Exit() override;
};

class CloseArtilleryEvent final : public BaseEvent {
public:
    static constexpr float FORCE = 20.0f;
    static constexpr float CAMERA_STRENGTH = 0.05f;
    static constexpr int VIBRATO = 15;
    static constexpr float LOUDNESS = 0.75f;
    static constexpr int DUST = 60;

    using BaseEvent::BaseEvent;
    engine::Task Enter() override;
    engine::Task Exit() override;
};

class DirectArtilleryEvent final : public BaseEvent {
public:
    static constexpr float FORCE = 30.0f;
    static constexpr float CAMERA_STRENGTH = 0.15f;
    static constexpr int VIBRATO = 15;
    static constexpr float LOUDNESS = 1.0f;
    static constexpr int DUST = 160;
    static constexpr float SHAKE_BEFORE_BLACK = 0.5f; // seconds of the shake before the screen goes black
    static constexpr float FADE_IN = 0.1f;            // the black-out's fade in, hold and fade out (scaled)
    static constexpr float HOLD = 3.0f;
    static constexpr float FADE_OUT = 2.0f;
    static constexpr float LOCK_AFTER_FADE = 3.0f; // the lock holds this long after the fade out began

    using BaseEvent::BaseEvent;
    engine::Task Enter() override;
    engine::Task Exit() override;

private:
    static void Lock(bool locked); // the player's flags for the shock
};

// Every event waits this long (scaled seconds) before it strikes.
inline constexpr float WAIT_BEFORE_STRIKE = 5.0f;

} // namespace Vorlo::Root::Durak::DurakEvents
