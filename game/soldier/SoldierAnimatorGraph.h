#pragma once
// The opponent soldier's animation graph: the states of his Animator, how long each lasts, and what moves
// him from one to the next. The match sets the bools "PlayerTurn" and "EnemyTurn", fires "IsDead" and
// plays his card moves by name (the names are in game/shared/SoldierAnimation.h); SoldierPoseDriver turns
// the current state and the time spent in it into his pose.
//
//   Idle ──PlayerTurn──▶ WaitForPlayer ◀──PlayerTurn── OwnTurn ◀──EnemyTurn── Idle
//                              └────────EnemyTurn────────▶┘
//   card moves (played by name) ──run their length──▶ OwnTurn (and on from there by the bools)
//   any state ──IsDead──▶ Die (stays)
//
// The bools only move him between the three resting states, never out of a card move: the match changes
// them while a move is still playing (the beaten pile's gesture) and the move must be seen to its end.
#include <functional>

namespace engine {
class Animator;
}

namespace Vorlo {

// The states that the match does not play by name.
namespace SoldierStates {
inline constexpr const char* IDLE = "Idle";                     // before the first turn: sits, breathes
inline constexpr const char* WAIT_FOR_PLAYER = "WaitForPlayer"; // "PlayerTurn": sits back, watches the player
inline constexpr const char* OWN_TURN = "OwnTurn";              // "EnemyTurn": leans in over his cards
inline constexpr const char* DIE = "Die";                       // "IsDead": slumps, falls off his seat, stays
} // namespace SoldierStates

// Scaled seconds. Each motion fits the wait the match gives it: 1.5 s after either bool changes, 1.5 s
// after every card he lays, the table taken in about 0.6 s, 1.5 s for the knife and about 1.9 s for the
// round going to the pile.
namespace SoldierTimings {
inline constexpr float BLEND = 0.25f; // cross-fade from whatever pose he was in
inline constexpr float DIE_BLEND = 0.3f;
inline constexpr float BREATH_PERIOD = 4.0f;                  // one breath, in and out
inline constexpr float IDLE_LENGTH = 4.0f;                    // the resting states loop; their length is nominal
inline constexpr float TURN_LENGTH = 1.5f;                    // settling into either turn's pose
inline constexpr float LAY_CARD_LENGTH = 1.45f;               // reaches out with the card (it flies for 1 s) and back
inline constexpr float SWEEP_LENGTH = 1.3f;                   // the cards jump into his row about 0.55 s in
inline constexpr float BEATEN_PILE_LENGTH = 1.5f;             // waves the round off to the pile
inline constexpr float KNIFE_LENGTH = 1.5f;                   // reaches over and knocks twice on the table
inline constexpr float KNIFE_KNOCK = 1.0f;                    // the first knock; the second follows 0.2 s later
inline constexpr float KNIFE_SOUND_TIME = KNIFE_KNOCK - 1.0f; // the knife sound plays 1 s after its event
inline constexpr float DIE_LENGTH = 2.2f;                     // on the floor by then, for good
} // namespace SoldierTimings

// Moments of his motion that other parts may hang a callback on.
struct SoldierAnimatorEvents {
    // Raised KNIFE_SOUND_TIME into the knife state; the knife sound's own 1 s delay lands it on the knock.
    std::function<void()> knifeSound;
};

// Declares the states, the bools "PlayerTurn" and "EnemyTurn", the trigger "IsDead" and the transitions on
// an Animator, and enters Idle. Call it once, from the scene builder, before the first frame.
void ConfigureSoldierAnimator(engine::Animator& animator, SoldierAnimatorEvents events = {});

} // namespace Vorlo
