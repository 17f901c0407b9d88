#pragma once
// Plays the player's side of a match headless, through the pointer and the mouse button a person uses
// (the autoplay bot's TablePlayer): it raises a hand card by pointing at it, picks it up, drags it over
// the table, drops it to attack or to cover, and ends turns by clicking the knife. It plays a plain
// strategy: the lowest card that is allowed, adding to an attack now and then, taking when it cannot
// cover.
//
// It also reads the card ledger (CardLedger): every frame each card object of the match must be in exactly
// one of the deck, the player's hand (or on its way into it from the deck), the opponent's hand, the table
// and the beaten pile.
//
// Header-only, so that the match benchmark plays with it too.
#include "engine/core/Engine.h"
#include "game/autoplay/TablePlayer.h"
#include "game/match/CardDealerManager.h"
#include "game/match/CardLedger.h"
#include "game/match/GameTable.h"
#include "game/shared/GameRules.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <typeinfo>

namespace testing_support {

class MatchDriver final {
public:
    MatchDriver(Vorlo::CardDealerManager& dealer, std::uint64_t seed)
        : _dealer(dealer), _player(engine::Engine::Current(), dealer, seed) {}

    void Update() { _player.AfterFrame(); } // once per frame, after the frame: feeds the next frame's input
    // Empty when every card is in exactly one place; otherwise what is wrong, for the failure message.
    [[nodiscard]] std::string CheckLedger() const { return Vorlo::Root::Durak::CardLedger::Check(_dealer); }

    [[nodiscard]] std::string Describe() const;                 // where the match stands, for failure messages
    [[nodiscard]] int Moves() const { return _player.Moves(); } // cards laid by the player
    [[nodiscard]] int KnifeClicks() const { return _player.KnifeClicks(); }

private:
    Vorlo::CardDealerManager& _dealer;
    Vorlo::Bot::TablePlayer _player;
};

inline std::string MatchDriver::Describe() const {
    using namespace Vorlo::Root::Durak;
    const GameTable& table = *_dealer._gameTable;
    std::string state = "none";
    if (_dealer.CurrentState()) state = typeid(*_dealer.CurrentState()).name();
    return fmt::format("state {}, changing {}, held back {}, can change {}, player attacks {}, {}, attacks {}, "
                       "defences {}, sorting {}, selected {}; {}",
                       state, _dealer.IsTranslating(), _dealer.PlayerTranslate, _dealer.CanTranslate,
                       GameRules::PlayerAttack, CardLedger::Describe(_dealer), table.AttackingCards.size(),
                       table.DefendingCards.size(), _dealer.IsSorting, fmt::ptr(_dealer.SelectedCard()),
                       _player.Describe());
}

} // namespace testing_support
