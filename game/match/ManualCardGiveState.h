#pragma once
// The refill, after the opening and after every round: re-lays the player's hand, deals both hands up to
// cardLimitInHand from the deck (the attacker first), decides who attacks next and hands over to that turn.
// Constructing it draws who attacks first in the match. The order of the deal is Opponents::PlanRefill's.
#include "engine/core/Random.h"
#include "game/match/State.h"

namespace Vorlo::Root::Durak {

class ManualCardGiveState final : public State {
public:
    explicit ManualCardGiveState(CardDealerManager& dealer);
    using State::Enter;

    engine::Task Enter() override;
    engine::Task Exit() override;

    [[nodiscard]] int EntryCount() const { return _entryCount; }

private:
    engine::Task Deal();
    engine::Task Draw(bool player, int count); // one side's give state, awaited; a count of 0 still runs

    engine::Rng random;
    int _entryCount{0}; // entries into this state in this match
    int enemyNeed{0};   // cards the opponent's hand lacks, computed once per entry
    int playerNeed{0};  // cards the player's hand lacks
};

} // namespace Vorlo::Root::Durak
