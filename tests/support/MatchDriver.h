#pragma once
// Plays the player's side of a match headless, through the operations the table input calls: it raises a
// hand card (SelectCard), picks it up once it has lifted (CardInHand, the gap closing around it), drops it
// on the table (CheckTable to attack, CheckCard to cover) and ends turns with the state changes the knife
// starts. It acts only when the input could: during the player's turn, no change in progress, the player
// not held back, input not blocked. It plays a plain strategy: the lowest card that is allowed, adding to an
// attack now and then, taking when it cannot cover.
//
// It also keeps the card ledger: every frame each card object of the match must be in exactly one of the
// deck, the player's hand (or on its way into it from the deck), the opponent's hand, the table and the
// beaten pile.
//
// Header-only, so that the match benchmark plays with it too.
#include "engine/core/Random.h"
#include "game/match/BeatedState.h"
#include "game/match/CardDealerManager.h"
#include "game/match/EnemyTurnState.h"
#include "game/match/GameRules.h"
#include "game/match/GameTable.h"
#include "game/match/PlayerCardGiveState.h"
#include "game/match/PlayerCardSortState.h"
#include "game/match/PlayerConfig.h"
#include "game/match/PlayerTakeCardsState.h"
#include "game/match/PlayerTurnState.h"
#include "game/table/CardHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorlo {
class CardDealerManager;
}
namespace Vorlo::Root::Durak {
class CardHandler;
}

namespace testing_support {

class MatchDriver final {
public:
    explicit MatchDriver(Vorlo::CardDealerManager& dealer, std::uint64_t seed);

    void Update(); // once per frame, after the frame (as the input of the next frame would)
    // Empty when every card is in exactly one place; otherwise what is wrong, for the failure message.
    [[nodiscard]] std::string CheckLedger() const;

    [[nodiscard]] std::string Describe() const;        // where the match stands, for failure messages
    [[nodiscard]] int Moves() const { return _moves; } // cards laid by the player
    [[nodiscard]] int KnifeClicks() const { return _knifeClicks; }

private:
    using CardHandler = Vorlo::Root::Durak::CardHandler;
    enum class Phase { Idle, Lifting, Holding };

    [[nodiscard]] bool CanAct() const;
    void ChooseMove();
    void Release();
    void ClickKnife();
    [[nodiscard]] CardHandler* ChooseAttack();
    [[nodiscard]] CardHandler* ChooseDefence(CardHandler*& attack) const;

    Vorlo::CardDealerManager& _dealer;
    engine::Rng _random;
    Phase _phase{Phase::Idle};
    CardHandler* _card{nullptr};   // the card being laid
    CardHandler* _target{nullptr}; // the attack it covers, when defending
    int _wait{0};                  // frames to think before the next move
    int _moves{0};
    int _knifeClicks{0};
};

// ---- implementation ----

using namespace Vorlo::Root::Durak; // test support only

inline MatchDriver::MatchDriver(Vorlo::CardDealerManager& dealer, std::uint64_t seed)
    : _dealer(dealer), _random(seed) {}

inline bool MatchDriver::CanAct() const {
    return _dealer.IsCurrent<PlayerTurnState>() && !_dealer.IsTranslating() && !_dealer.PlayerTranslate &&
           !_dealer.IsGameEnded() && !PlayerConfig::BlockPlayer && !PlayerConfig::BlockInteraction &&
           !PlayerConfig::ArtilleryShock;
}

inline void MatchDriver::Update() {
    if (!CanAct()) {
        if (_phase != Phase::Idle && _dealer.CardInHand) _dealer.ResetCardInHand();
        _phase = Phase::Idle;
        return;
    }
    switch (_phase) {
    case Phase::Idle:
        if (_wait > 0) {
            --_wait;
            return;
        }
        ChooseMove();
        return;
    case Phase::Lifting:
        // Hold the button once the card has lifted: it becomes the held card and the hand closes the gap.
        if (_dealer.SelectedCard() != _card || !_card->IsSelected || _card->IsDeselectRunning() || _card->IsMoving) {
            _phase = Phase::Idle;
            return;
        }
        if (_card->IsSelectRunning()) return;
        _dealer.CardInHand = _card;
        _card->CheckSelected = false;
        if (!_dealer.IsSorting && _dealer.PlayerHandle.CardsInHand.size() > 1)
            _dealer.StartTask(_dealer.GetState<PlayerCardSortState>()->Enter(_card));
        _card->StopSelectCoroutine();
        _phase = Phase::Holding;
        return;
    case Phase::Holding:
        Release();
        return;
    }
}

inline void MatchDriver::ChooseMove() {
    GameTable& table = *_dealer._gameTable;
    const bool attacking = GameRules::PlayerAttack;
    const bool tableEmpty = table.CardsOnTable.empty();
    const bool allBeaten = table.IsAllCardsBeated();
    if (CardHandler* raised = _dealer.SelectedCard(); raised && !_dealer.CardInHand) {
        _dealer.DeselectCard(raised); // the pointer has left a card raised before an interruption
        return;
    }
    if (_dealer.IsCardsMoving()) return; // a raised card must settle before the knife counts

    if (!attacking && !tableEmpty && allBeaten) { // covered everything: the opponent goes on, no click
        _dealer.StartTask(_dealer.SetState(_dealer.GetState<EnemyTurnState>()));
        return;
    }
    _target = nullptr;
    CardHandler* card = attacking ? ChooseAttack() : ChooseDefence(_target);
    if (!card) {
        if (!tableEmpty) ClickKnife();
        return;
    }
    _card = card;
    _dealer.SelectCard(card);
    if (_dealer.SelectedCard() == card) _phase = Phase::Lifting;
}

inline MatchDriver::CardHandler* MatchDriver::ChooseAttack() {
    GameTable& table = *_dealer._gameTable;
    const auto& hand = _dealer.PlayerHandle.CardsInHand;
    if (hand.empty()) return nullptr;
    if (table.AttackingCards.empty()) return hand.front(); // the hand is sorted: the lowest card opens
    if (int(_dealer.EnemyHandle.CardsInHand.size()) <
        int(table.AttackingCards.size() - table.DefendingCards.size()) + 1)
        return nullptr;
    if (!table.IsAllCardsBeated()) return nullptr; // let the opponent answer first
    // Add a matching card now and then, never a trump.
    for (CardHandler* c : hand)
        if (c->AttachedCard->Identifier->mastType != GameRules::Toose && table.IsCanBeAddedToAttack(c, true) &&
            _random.Next(0, 100) < 60)
            return c;
    return nullptr;
}

inline MatchDriver::CardHandler* MatchDriver::ChooseDefence(CardHandler*& attack) const {
    GameTable& table = *_dealer._gameTable;
    for (std::size_t i = table.DefendingCards.size(); i < table.AttackingCards.size(); ++i) {
        CardHandler* a = table.AttackingCards[i];
        if (a->AttachedCard->IsBeated) continue;
        for (CardHandler* c : _dealer.PlayerHandle.CardsInHand) // lowest first
            if (table.CheckCardBool(a, c)) {
                attack = a;
                return c;
            }
        return nullptr; // this attack cannot be covered: take
    }
    return nullptr;
}

inline void MatchDriver::Release() {
    GameTable& table = *_dealer._gameTable;
    CardHandler* held = _dealer.CardInHand;
    _phase = Phase::Idle;
    _wait = _random.Next(2, 20);
    if (!held) return;
    const auto before = _dealer.PlayerHandle.CardsInHand.size();
    const auto laid = [this](CardHandler* c, bool fromPlayer) { _dealer.CardAddedToTable(c, fromPlayer); };
    if (GameRules::PlayerAttack)
        table.CheckTable(held, true, laid);
    else if (_target)
        (void)table.CheckCard(_target, held, laid);
    if (_dealer.PlayerHandle.CardsInHand.size() < before)
        ++_moves;
    else
        _dealer.ResetCardInHand(); // refused: back into the hand
}

inline void MatchDriver::ClickKnife() {
    GameTable& table = *_dealer._gameTable;
    if (table.CardsOnTable.empty() || _dealer.IsCardsMoving()) return;
    ++_knifeClicks;
    const bool allBeaten = table.IsAllCardsBeated();
    if (GameRules::PlayerAttack && !allBeaten)
        _dealer.StartTask(_dealer.SetState(_dealer.GetState<EnemyTurnState>()));
    else if (!GameRules::PlayerAttack && !allBeaten) {
        if (_dealer.HintEnabled) table.TakeAllCardsHint();
        _dealer.StartTask(_dealer.SetState(_dealer.GetState<PlayerTakeCardsState>()));
    } else if (GameRules::PlayerAttack)
        _dealer.StartTask(_dealer.SetState(_dealer.GetState<BeatedState>()));
    _wait = _random.Next(5, 30);
}

inline std::string MatchDriver::Describe() const {
    const GameTable& table = *_dealer._gameTable;
    std::string state = "none";
    if (_dealer.CurrentState()) state = typeid(*_dealer.CurrentState()).name();
    return fmt::format("state {}, changing {}, held back {}, can change {}, player attacks {}, deck {}, player {}, "
                       "enemy {}, attacks {}, defences {}, sorting {}, selected {}, phase {}",
                       state, _dealer.IsTranslating(), _dealer.PlayerTranslate, _dealer.CanTranslate,
                       GameRules::PlayerAttack, _dealer.CardInColoda.Count(), _dealer.PlayerHandle.CardsInHand.size(),
                       _dealer.EnemyHandle.CardsInHand.size(), table.AttackingCards.size(), table.DefendingCards.size(),
                       _dealer.IsSorting, fmt::ptr(_dealer.SelectedCard()), int(_phase));
}

inline std::string MatchDriver::CheckLedger() const {
    // Cheap while all is well (it runs every frame); the names of the places only when something is wrong.
    static constexpr const char* PLACES[] = {"deck", "player", "player (dealt)", "enemy", "table", "pile"};
    const auto& all = _dealer.ActiveCards.Entries();
    std::vector<std::uint8_t> seen(all.size() * std::size(PLACES), 0);
    int strays = 0;
    const auto note = [&](const CardHandler* c, std::size_t place) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].second == c) {
                ++seen[i * std::size(PLACES) + place];
                return;
            }
        ++strays;
    };
    for (const auto& entry : _dealer.CardInColoda.Entries())
        note(entry.second, 0);
    for (CardHandler* c : _dealer.PlayerHandle.CardsInHand)
        note(c, 1);
    for (CardHandler* c : _dealer.GetState<PlayerCardGiveState>()->DealtCards())
        note(c, 2);
    for (CardHandler* c : _dealer.EnemyHandle.CardsInHand)
        note(c, 3);
    for (CardHandler* c : _dealer._gameTable->CardsOnTable)
        note(c, 4);
    for (CardHandler* c : _dealer.GetState<BeatedState>()->beatedCards)
        note(c, 5);

    std::string problems;
    if (strays > 0) problems += fmt::format("{} listed cards were never created; ", strays);
    for (std::size_t i = 0; i < all.size(); ++i) {
        int count = 0;
        std::string where;
        for (std::size_t p = 0; p < std::size(PLACES); ++p)
            for (int k = 0; k < seen[i * std::size(PLACES) + p]; ++k) {
                ++count;
                where += fmt::format("{}{}", where.empty() ? "" : ", ", PLACES[p]);
            }
        if (count != 1) problems += fmt::format("card #{} is in {} places [{}]; ", i, count, where);
    }
    return problems;
}

} // namespace testing_support
