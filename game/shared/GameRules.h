#pragma once
// Who attacks, whether the last round was beaten, and the trump suit: the match's shared facts, read and
// written by the states, the table rules and the input instead of calls between them. One copy for the
// whole run; nothing resets it when a match begins, so a new match inherits what the previous one left in
// the flags it does not write again (IsBeated, WasBeated); who attacks is drawn again when the controller is
// created and the trump is set again by the opening.
#include "game/shared/CardTypes.h"

namespace Vorlo::Root::Durak {

struct GameRules final {
    static inline bool PlayerFirst = false;           // the player opened the match as attacker
    static inline bool PlayerAttack = false;          // the player attacks in the current round
    static inline bool IsBeated = false;              // the round that just ended went to the beaten pile
    static inline bool WasBeated = false;             // the player has just beaten the opponent's attack
    static inline MastTypes Toose = MastTypes::HEART; // the trump suit of the match

    // Back to the values at program start. The game never calls it (see above); a test that sets a position
    // up by hand starts from here.
    static void Reset() {
        PlayerFirst = false;
        PlayerAttack = false;
        IsBeated = false;
        WasBeated = false;
        Toose = MastTypes::HEART;
    }
};

} // namespace Vorlo::Root::Durak
