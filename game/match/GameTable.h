#pragma once
// The cards of the current round and the rules of what may be laid: may a card open or join the attack,
// does a card beat another, are all attacks covered. It lays cards for both sides with their placement
// animation and builds the opponent's defence plan with the refusals that keep the opponent from spending
// strong cards too early (the rules and the plan themselves are Opponents::TableRules and SoldierLogic, over
// plain card values). It references card objects; the match controller owns them.
//
// Invariants: a card is in AttackingCards or DefendingCards, never both, and also in CardsOnTable; every
// defence card is a key of beatedCards. The opponent covers all open attacks at once or takes, and new
// attacks are appended, so the uncovered attacks are AttackingCards[DefendingCards.size()...].
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/opponents/SoldierLogic.h"
#include "game/shared/MoveRefusal.h"

#include <functional>
#include <utility>
#include <vector>

namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Root::Durak {

class Card;
class CardHandler;

class GameTable final : public engine::Component {
public:
    static constexpr int BIG_CARD_VALUE_DIFFERENCE = Opponents::SoldierLogic::BIG_CARD_VALUE_DIFFERENCE;
    static constexpr int MAX_ATTACK_CARDS = 5;             // a round holds at most five attack cards
    static constexpr float ROW_SPACING = 0.085f;           // between attack cards along the table's right axis
    static constexpr float DEFENCE_LIFT = 0.003f;          // a defence lies this far above its attack card
    static constexpr float DEFENCE_TOWARDS_PLAYER = 0.03f; // and this far towards the player
    static constexpr float PLAYER_LAY_TIME = 0.15f;        // the player's card slides into the row
    static constexpr float ENEMY_LAY_TIME = 1.0f;          // the opponent's card slides into the row
    static constexpr float PLAYER_SIDE_SHIFT = 0.65f;      // how far the table follows the player's sideways offset

    using Callback = std::function<void(CardHandler*, bool)>; // the card laid, and whether the player laid it
    // Attack card -> the defence card chosen for it, in the order of the attack cards.
    using DefencePlan = std::vector<std::pair<CardHandler*, CardHandler*>>;

    // Set by the scene builder.
    CardDealerManager* _dealer{nullptr};         // the match controller
    engine::SceneObject* _playerObject{nullptr}; // the player's seat: its forward orients the table

    std::vector<CardHandler*> CardsOnTable;   // every card of this round, attack and defence, in the order laid
    std::vector<CardHandler*> AttackingCards; // in the order laid
    std::vector<CardHandler*> DefendingCards; // in the order laid
    std::vector<std::pair<CardHandler*, CardHandler*>> beatedCards; // defence card -> the attack card it covers
    engine::Rng _random;                                            // the waste checks' draws (a test may reseed it)

    // Lays card for a side if the rules allow, else does nothing (no callback) and answers why not.
    MoveRefusal CheckTable(CardHandler* card, bool isPlayer, const Callback& callback);
    // Covers attackingCard with defendingCard for the player; false (and nothing changes) when it does not beat.
    [[nodiscard]] bool CheckCard(CardHandler* attackingCard, CardHandler* defendingCard, const Callback& callback);
    [[nodiscard]] bool CheckCardBool(CardHandler* attackingCard, CardHandler* defendingCard) const; // the beat rule
    // Why defendingCard does not beat attackingCard (None when it does): the beat rule itself.
    [[nodiscard]] static MoveRefusal BeatRefusal(CardHandler* attackingCard, CardHandler* defendingCard);
    // The player may lay card now: as an attack while attacking, as a cover of some open attack while defending.
    [[nodiscard]] bool IsPlayableByPlayer(CardHandler* card) const;
    // Why the player may not lay card as an attack now (None when they may): the rules CheckTable applies.
    [[nodiscard]] MoveRefusal PlayerAttackRefusal(CardHandler* card) const;
    void AddCard(CardHandler* card, bool isPlayer, const Callback& callback, CardHandler* beatedCard);
    [[nodiscard]] bool IsCanBeAddedToAttack(CardHandler* card, bool isPlayer) const;
    [[nodiscard]] bool CanAddAnyCard(const std::vector<CardHandler*>& cards) const;
    [[nodiscard]] bool IsAllCardsBeated() const; // true for an empty table
    // (every open attack is covered by the plan, the plan); the plan's waste checks draw from _random.
    [[nodiscard]] std::pair<bool, DefencePlan> AllCardsCanBeDefended(const std::vector<CardHandler*>& cards);
    [[nodiscard]] DefencePlan TryDefendTable(const std::vector<CardHandler*>& cards);
    void BeatAllCards(const DefencePlan& defendedCards, const Callback& callback);
    void ResetAllBeatedCards(); // clears IsCanBeBeated of the attack cards' records
    void ResetAllTable();       // clears IsBeated of every table card's record and empties the collections
    void TakeAllCardsHint();    // "hint.ten" and "hint.eleven", the first time in a match only
    engine::Task SetCardToTable(CardHandler* card, bool isAttacking, CardHandler* beatedCard, bool isPlayer);
    engine::Task SortCards(); // waits one frame

    [[nodiscard]] int TakeHintRequests() const { return _beatedOrTakeCount; }
    [[nodiscard]] CardHandler* CoveredBy(CardHandler* defendingCard) const; // beatedCards lookup, or null

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;

private:
    [[nodiscard]] static bool IsCanBeBeated(CardHandler* attackingCard, CardHandler* defendingCard);
    [[nodiscard]] MoveRefusal AttackRefusal(CardHandler* card, bool isPlayer) const;
    [[nodiscard]] bool DefenderOutOfCards() const; // the opponent could not answer one more attack
    [[nodiscard]] bool IsCanBeAddedToDefense(CardHandler* card, CardHandler*& beatedCard) const;
    [[nodiscard]] engine::Vector3 PredictPosition(const engine::Vector3& startPosition, float offsetX,
                                                  engine::Transform& cardTransform) const;
    [[nodiscard]] int DeckCount() const;
    [[nodiscard]] int OpenAttacks() const { return int(AttackingCards.size()) - int(DefendingCards.size()); }

    int _beatedOrTakeCount{0}; // take-hint requests in this match
};

} // namespace Vorlo::Root::Durak
