#include "game/match/WinCondition.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/settings/UserSettings.h"
#include "game/match/CardDealerManager.h"
#include "game/shared/SoldierAnimation.h"
#include "game/screens/WinManager.h"

namespace Vorlo::Root::Durak {

WinCondition::Result WinCondition::Update(CardDealerManager& _dealer) {
    if (_alreadyEnd || !_dealer.CardInColoda.Empty()) return Result::None;
    const bool playerOut = _dealer.PlayerHandle.CardsInHand.empty();
    const bool enemyOut = _dealer.EnemyHandle.CardsInHand.empty();
    if (!playerOut && !enemyOut) return Result::None;

    _alreadyEnd = true;
    _dealer.CanTranslate = false;
    if (playerOut) { // the opponent still holds cards, or nobody does: the player is not the fool
        if (Assets::Game::Scripts::Localization::UserSettings::Current().StoryOn()) {
            if (_dealer.KnifeObject) _dealer.KnifeObject->SetActive(false);
            _dealer.enemyAnimator->SetTrigger(SoldierAnimation::IS_DEAD);
        }
        if (_dealer.WinManagerHandler) _dealer.WinManagerHandler->Win();
        return Result::Win;
    }
    if (_dealer.WinManagerHandler) _dealer.WinManagerHandler->Lose();
    return Result::Lose;
}

} // namespace Vorlo::Root::Durak
