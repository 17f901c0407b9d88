/*
 * Watches for an empty deck with an empty hand and turns it into one result. Update records the
 * outcome, copies the record for the result screen, stops card movement through CanTranslate and
 * then opens the form that fits. Repeated calls are harmless, as the flag set on the first
 * declaration makes later ones return None; Declared() keeps the answer.
 */
#include "game/match/WinCondition.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/match/CardDealerManager.h"
#include "game/screens/WinManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MatchRecord.h"
#include "game/shared/SoldierAnimation.h"

namespace Vorlo::Root::Durak {

WinCondition::Result WinCondition::Update(CardDealerManager& _dealer) {
    if (_alreadyEnd || !_dealer.CardInColoda.Empty()) return Result::None;
    const bool playerOut = _dealer.PlayerHandle.CardsInHand.empty();
    const bool enemyOut = _dealer.EnemyHandle.CardsInHand.empty();
    if (!playerOut && !enemyOut) return Result::None;

    _alreadyEnd = true;
    // Must be set before the copy below, or the review would get a record without its result. With
    // the player at 0 cards and the soldier at 3, this gives PLAYER.
    _dealer.Record.result = playerOut && enemyOut ? MatchRecord::DRAW
                            : playerOut           ? MatchRecord::PLAYER
                                                  : MatchRecord::SOLDIER;
    LastMatch::Record = _dealer.Record; // the result screen's review shows it
    _dealer.CanTranslate = false;
    WinManager* screen = _dealer.WinManagerHandler;
    if (playerOut && enemyOut) { // nobody is left holding cards: nobody is the fool, and the soldier lives
        _declared = Result::Draw;
        if (screen) screen->Draw();
    } else if (playerOut) {
        _declared = Result::Win;
        if (Assets::Game::Scripts::Localization::UserSettings::Current().StoryOn()) {
            if (_dealer.KnifeObject) _dealer.KnifeObject->SetActive(false);
            _dealer.enemyAnimator->SetTrigger(SoldierAnimation::IS_DEAD);
        }
        if (screen) screen->Win();
    } else {
        _declared = Result::Lose;
        if (screen) screen->Lose();
    }
    return _declared;
}

} // namespace Vorlo::Root::Durak
