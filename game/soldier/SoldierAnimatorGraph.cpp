#include "game/soldier/SoldierAnimatorGraph.h"

#include "engine/anim/Animator.h"
#include "game/shared/SoldierAnimation.h"

#include <utility>

namespace Vorlo {

void ConfigureSoldierAnimator(engine::Animator& animator, SoldierAnimatorEvents events) {
    using Root::Durak::SoldierAnimation;
    namespace T = SoldierTimings;

    animator.AddState({SoldierStates::IDLE, T::IDLE_LENGTH});
    animator.AddState({SoldierStates::WAIT_FOR_PLAYER, T::TURN_LENGTH});
    animator.AddState({SoldierStates::OWN_TURN, T::TURN_LENGTH});
    // Every card move happens in his own turn, so each ends in his own turn's pose; the bools take him on
    // from there.
    animator.AddState({SoldierAnimation::LAY_CARD, T::LAY_CARD_LENGTH, SoldierStates::OWN_TURN});
    animator.AddState({SoldierAnimation::SWEEP_TABLE, T::SWEEP_LENGTH, SoldierStates::OWN_TURN});
    animator.AddState({SoldierAnimation::BEATEN_PILE, T::BEATEN_PILE_LENGTH, SoldierStates::OWN_TURN});
    engine::AnimatorState knife{SoldierAnimation::KNIFE_TAP, T::KNIFE_LENGTH, SoldierStates::OWN_TURN};
    if (events.knifeSound) knife.events.push_back({T::KNIFE_SOUND_TIME, std::move(events.knifeSound)});
    animator.AddState(std::move(knife));
    animator.AddState({SoldierStates::DIE, T::DIE_LENGTH});

    animator.AddBool(SoldierAnimation::PLAYER_TURN);
    animator.AddBool(SoldierAnimation::ENEMY_TURN);
    animator.AddTrigger(SoldierAnimation::IS_DEAD);

    animator.AddTransition({"", SoldierStates::DIE, SoldierAnimation::IS_DEAD});
    for (const char* resting : {SoldierStates::IDLE, SoldierStates::WAIT_FOR_PLAYER, SoldierStates::OWN_TURN}) {
        animator.AddTransition({resting, SoldierStates::WAIT_FOR_PLAYER, SoldierAnimation::PLAYER_TURN, true});
        animator.AddTransition({resting, SoldierStates::OWN_TURN, SoldierAnimation::ENEMY_TURN, true});
    }
    animator.SetDefaultState(SoldierStates::IDLE);
    // An Animator created before its states were added has no state to run; enter the default one here.
    if (!animator.CurrentState()) animator.Play(SoldierStates::IDLE);
}

} // namespace Vorlo
