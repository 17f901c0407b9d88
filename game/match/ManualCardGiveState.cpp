/*
 * Each entry tidies the player's fan, sizes both refills from one plan, plays the plan's steps one
 * after another through the two give states, and then picks the next turn from GameRules.
 * PlayerAttack and IsBeated come in describing the round just finished and leave describing the
 * coming one. The deal reads PlayerAttack to order its steps, so it has to run before the branches
 * change it.
 */
#include "game/match/ManualCardGiveState.h"

#include "game/match/CardDealerManager.h"
#include "game/match/CardFaces.h"
#include "game/match/EnemyCardGiveState.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/PlayerCardGiveState.h"
#include "game/match/PlayerCardSortState.h"
#include "game/match/PlayerTurnState.h"
#include "game/opponents/TableRules.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchHints.h"

#include <algorithm>

namespace Vorlo::Root::Durak {

ManualCardGiveState::ManualCardGiveState(CardDealerManager& dealer) : State(dealer) {
    // Both flags share one draw: a 4 gives the first attack to the opponent, a 5 gives it to the
    // player.
    const int r = random.Next(0, 10);
    GameRules::PlayerFirst = GameRules::PlayerAttack = r > 4;
}

engine::Task ManualCardGiveState::Draw(bool player, int count) {
    if (player)
        co_await _dealer.GetState<PlayerCardGiveState>()->Enter(float(count));
    else
        co_await _dealer.GetState<EnemyCardGiveState>()->Enter(float(count));
}

engine::Task ManualCardGiveState::Deal() {
    CardDealerManager& d = _dealer;
    // Both needs come from counts taken before any card moves, so the second hand's share is not
    // recomputed after the first has drawn.
    const Opponents::RefillPlan plan =
        Opponents::PlanRefill(int(d.CardInColoda.Count()), int(d.PlayerHandle.CardsInHand.size()),
                              int(d.EnemyHandle.CardsInHand.size()), GameRules::PlayerAttack, d.cardLimitInHand);
    enemyNeed = plan.enemyNeed;
    playerNeed = plan.playerNeed;
    for (const Opponents::RefillStep& step : plan.steps)
        co_await Draw(step.player, step.count);
}

engine::Task ManualCardGiveState::Enter() {
    CardDealerManager& d = _dealer;
    // Must come before Deal, which takes cards out of the deck; later entries find the record
    // begun and skip this.
    if (!d.Record.Begun()) {
        // The deck as the opening laid it, bottom (the trump card) first.
        std::vector<RecordedCard> deck;
        for (const auto& entry : d.CardInColoda.Entries())
            deck.push_back(RecordedOf(entry.second));
        d.Record.Begin(GameRules::Toose, std::move(deck),
                       GameRules::PlayerAttack ? MatchRecord::PLAYER : MatchRecord::SOLDIER);
    }
    // The increment stands first in the test so that entries are counted even with hints switched
    // off.
    if (++_entryCount == 2 && d.HintEnabled)
        for (const char* key : {"hint.six", "hint.twelve", "hint.thirteen"})
            RaiseHint(key);

    d.CanTranslate = false;
    co_await d.GetState<PlayerCardSortState>()->Enter();
    d.CanTranslate = true;

    co_await Deal();

    State* next = nullptr;
    // PlayerAttack still names the attacker of the finished round here. A beaten attack swaps the
    // roles, anything else keeps them. IsBeated is cleared on both swaps, or the next refill would
    // swap again.
    if (GameRules::IsBeated && GameRules::PlayerAttack) { // the player's attack was beaten
        GameRules::IsBeated = false;
        GameRules::PlayerAttack = false;
        GameRules::WasBeated = false;
        next = d.GetState<EnemyTurnState>();
    } else if (GameRules::IsBeated) { // the player beat the opponent's attack
        GameRules::IsBeated = false;
        GameRules::WasBeated = true;
        GameRules::PlayerAttack = true;
        next = d.GetState<PlayerTurnState>();
    } else if (GameRules::PlayerAttack) { // first round with the player first, or the opponent took
        next = d.GetState<PlayerTurnState>();
    } else { // first round with the opponent first, or the player took
        GameRules::WasBeated = false;
        next = d.GetState<EnemyTurnState>();
    }
    co_await d.SetState(next);
    co_await engine::NextFrame();
}

engine::Task ManualCardGiveState::Exit() {
    co_await engine::NextFrame();
}

} // namespace Vorlo::Root::Durak
