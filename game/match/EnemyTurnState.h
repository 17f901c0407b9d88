#pragma once
// The computer opponent's turn: it opens an attack, adds to one, ends its attack (the round goes to the
// beaten pile), covers the player's attack, or takes the table. It sees only its own hand, the table, the
// card counts and the trump suit. Draws: its own generator for the attack filter, the shared one for the
// size of an equal-rank group, the table's for the waste checks of its defence. The decisions themselves are
// Opponents::SoldierLogic's; this state lays what they choose with the soldier's animations and pauses.
#include "engine/core/Random.h"
#include "game/match/State.h"
#include "game/opponents/PublicView.h"
#include "game/opponents/SoldierLogic.h"

#include <memory>
#include <utility>

#include <vector>

namespace Vorlo::Opponents {
class Veteran;
}

namespace Vorlo::Root::Durak {

class GameTable;

class EnemyTurnState final : public State {
public:
    static constexpr float TURN_ANIMATION_TIME = 1.5f; // the soldier turns to his own turn
    static constexpr float BEFORE_ATTACK_TIME = 1.0f;  // before the first attack card
    static constexpr float AFTER_CARD_TIME = 1.5f;     // after every card laid, attack or defence
    static constexpr float AFTER_TAKE_TIME = 0.5f;
    static constexpr int LOW_TRUMP_MAX_VALUE = Opponents::SoldierLogic::LOW_TRUMP_MAX_VALUE; // a trump TWO to JACK
    static constexpr int HIGH_CARD_VALUE =
        Opponents::SoldierLogic::HIGH_CARD_VALUE; // a plain JACK or higher, or a trump

    using State::Enter;
    explicit EnemyTurnState(CardDealerManager& dealer);
    ~EnemyTurnState() override;

    engine::Task Enter() override;
    engine::Task Exit() override;

    engine::Task AttackTable(GameTable& table);
    // Lays the group after 1 s, a card every 1.5 s. soldiersCut: the soldier stops at a card the player's hand
    // could not answer counting every card laid from the group twice (his own caution, not a rule).
    engine::Task LayAttack(GameTable& table, std::vector<CardHandler*> group, bool soldiersCut);
    engine::Task CheckTableForCardsDefend(GameTable& table);
    engine::Task TakeAllUnBeatedCards(GameTable& table);
    [[nodiscard]] bool CanWeAttackMore(GameTable& table) const;
    // The attack group while the deck holds cards: the lowest card and its equal ranks, cut to a random size.
    [[nodiscard]] std::vector<CardHandler*> GetSmallestCards(const std::vector<CardHandler*>& cards) const;
    // The attack group once the deck is empty: the lowest plain JACK-or-higher (else the first card) and its ranks.
    [[nodiscard]] std::vector<CardHandler*> GetHighestCards(const std::vector<CardHandler*>& cards) const;
    static void GetRandomStackOfCards(std::vector<CardHandler*>& cards); // keeps 1, about half, or all
    void RemoveCardFromHandle(CardHandler* cardHandler, bool b);         // the table's callback: b false removes it
    // The attack filter of AttackTable's first step, without its frame wait.
    [[nodiscard]] std::vector<CardHandler*> FilterAttackCandidates(GameTable& table);
    // What the soldier may know now: his hand, the table, the counts, the trump card, the pile and the cards
    // the player took. The veteran decides from this alone. Its open attacks are OpenAttacks(table)'s.
    [[nodiscard]] Opponents::PublicView PublicViewOfTable(const GameTable& table) const;
    [[nodiscard]] static std::vector<CardHandler*> OpenAttacks(const GameTable& table); // in the order laid

    engine::Rng random; // the attack filter's draws (a test may reseed it)

private:
    // The veteran when the settings chose him as this match began (made on first use), else null: the
    // soldier decides. A choice changed during the match waits for the next one.
    [[nodiscard]] Opponents::Veteran* Veteran();
    [[nodiscard]] std::pair<bool, std::vector<std::pair<CardHandler*, CardHandler*>>> VeteranDefence(GameTable& table);

    std::unique_ptr<Opponents::Veteran> _veteran;
    bool _veteranOn{false}; // the setting when the match's states were made
    int _entryCount{0};     // entries into this state in this match
    int _defendCount{0};    // entries in which the opponent defended while hints were on
};

} // namespace Vorlo::Root::Durak
