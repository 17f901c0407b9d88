/*
 * Hands the table to the player by settling the opponent's animator, marking the turn and
 * re-laying the hand, in that order. Switching the animator flags costs a wait for the turn
 * animation; if they already show the player's turn, only a set WasBeated causes a wait.
 */
#include "game/match/PlayerTurnState.h"

#include "engine/anim/Animator.h"
#include "game/match/CardDealerManager.h"
#include "game/match/PlayerCardSortState.h"
#include "game/settings/MatchPace.h"
#include "game/shared/GameRules.h"
#include "game/shared/SoldierAnimation.h"

namespace Vorlo::Root::Durak {

engine::Task PlayerTurnState::Enter() {
    CardDealerManager& d = _dealer;
    // Coming from this same state, the turn is already set up, so nothing is replayed.
    if (d.PreviousState == this) {
        co_await engine::NextFrame();
        co_return;
    }
    if (d.enemyAnimator->GetBool(SoldierAnimation::PLAYER_TURN)) {
        if (GameRules::WasBeated) {
            // Cleared before the hold so that one beaten attack causes it once.
            GameRules::WasBeated = false;
            d.PlayerTranslate = true;
            co_await engine::Seconds(Paced(AFTER_DEFENCE_HOLD));
            d.PlayerTranslate = false;
        }
    } else {
        d.enemyAnimator->SetBool(SoldierAnimation::PLAYER_TURN, true);
        d.enemyAnimator->SetBool(SoldierAnimation::ENEMY_TURN, false);
        co_await engine::Seconds(Paced(TURN_ANIMATION_TIME));
    }
    // Must precede the sort, which picks its anchor by this flag.
    d.IsPlayerTurn = true;
    d.CanTranslate = false;
    co_await d.GetState<PlayerCardSortState>()->Enter();
    d.CanTranslate = true;
    co_await engine::NextFrame();
}

engine::Task PlayerTurnState::Exit() {
    co_await engine::NextFrame();
}

} // namespace Vorlo::Root::Durak
