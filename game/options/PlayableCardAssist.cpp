/*
 * Moves each hand card's assistLift a step per frame towards its target, and remembers the raised
 * cards so that those leaving the hand can be reset.
 */
#include "game/options/PlayableCardAssist.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/settings/UserSettings.h"
#include "game/table/CardHandler.h"

#include <algorithm>

namespace Vorlo::Options {

using Assets::Game::Scripts::Localization::UserSettings;

void PlayableCardAssist::Validate(engine::Validation& v) const {
    v.Require(dealer, "dealer");
}

void PlayableCardAssist::OnUpdate() {
    const bool on = UserSettings::Current().Options().playableAssist;
    // With the option off the work goes on while a card is still raised, so that it eases down
    // instead of staying up.
    if (!on && _lifted.empty()) return;
    const auto& hand = dealer->PlayerHandle.CardsInHand;
    // A card laid or taken away lies flat at once: only the hand's cards ease.
    for (Root::Durak::CardHandler* card : _lifted)
        if (std::find(hand.begin(), hand.end(), card) == hand.end()) card->assistLift = 0.0f;
    _lifted.clear();

    const bool mayAct = on && dealer->_gameTable && dealer->MayPlayerAct() && !dealer->CardInHand;
    // A frame of 0.016 s moves a card 0.014 * 0.2 = 0.0028 m; one longer than EASE_TIME covers the
    // whole lift, no more.
    const float step = LIFT * std::min(1.0f, GetEngine().GetTime().UnscaledDeltaTime() / EASE_TIME);
    for (Root::Durak::CardHandler* card : hand) {
        const float target = mayAct && dealer->_gameTable->IsPlayableByPlayer(card) ? LIFT : 0.0f;
        card->assistLift = card->assistLift < target ? std::min(target, card->assistLift + step)
                                                     : std::max(target, card->assistLift - step);
        if (card->assistLift > 0.0f) _lifted.push_back(card);
    }
}

} // namespace Vorlo::Options
