#include "game/match/ManualCardGiveState.h"

#include "game/match/CardDealerManager.h"
#include "game/match/EnemyCardGiveState.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/PlayerCardGiveState.h"
#include "game/match/PlayerCardSortState.h"
#include "game/match/PlayerTurnState.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchHints.h"

#include <algorithm>

namespace Vorlo::Root::Durak {

ManualCardGiveState::ManualCardGiveState(CardDealerManager& dealer) : State(dealer) {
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
    const auto deck = [&d] { return int(d.CardInColoda.Count()); };
    const int limit = d.cardLimitInHand;
    const bool playerAttacks = GameRules::PlayerAttack;
    const auto handOf = [&d](bool player) -> const std::vector<CardHandler*>& {
        return player ? d.PlayerHandle.CardsInHand : d.EnemyHandle.CardsInHand;
    };

    if (deck() < 1) co_return;

    // The last cards of the deck, with both hands empty, are split between the sides, the attacker first.
    if (d.PlayerHandle.CardsInHand.empty() && d.EnemyHandle.CardsInHand.empty() && deck() < CLOSING_SPLIT_BELOW) {
        const int total = deck();
        const int half = (total + 1) / 2;
        co_await Draw(playerAttacks, half);
        co_await Draw(!playerAttacks, total - half);
        co_return;
    }

    enemyNeed = std::clamp(limit - int(d.EnemyHandle.CardsInHand.size()), 0, MAX_NEED);
    playerNeed = std::clamp(limit - int(d.PlayerHandle.CardsInHand.size()), 0, MAX_NEED);
    if (deck() <= enemyNeed + playerNeed) {
        // The deck cannot fill both hands: the attacker takes its need first, the defender what is left.
        if (enemyNeed > 0 && playerNeed > 0) {
            co_await Draw(playerAttacks, playerAttacks ? playerNeed : enemyNeed);
            if (deck() >= 1) co_await Draw(!playerAttacks, playerAttacks ? enemyNeed : playerNeed);
        }
        if (deck() >= 1) {
            if (enemyNeed < playerNeed && playerAttacks)
                co_await Draw(true, playerNeed);
            else
                co_await Draw(false, enemyNeed);
        }
    }

    if (deck() < 1) co_return;
    const int attackerHand = int(handOf(playerAttacks).size());
    if (attackerHand < limit) co_await Draw(playerAttacks, limit - attackerHand);
    const int defenderHand = int(handOf(!playerAttacks).size());
    if (defenderHand < limit) co_await Draw(!playerAttacks, limit - defenderHand);
}

engine::Task ManualCardGiveState::Enter() {
    CardDealerManager& d = _dealer;
    if (++_entryCount == 2 && d.HintEnabled)
        for (const char* key : {"hint.six", "hint.twelve", "hint.thirteen"})
            RaiseHint(key);

    d.CanTranslate = false;
    co_await d.GetState<PlayerCardSortState>()->Enter();
    d.CanTranslate = true;

    co_await Deal();

    State* next = nullptr;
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
