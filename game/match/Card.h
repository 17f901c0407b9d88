#pragma once
// The card record and its key, and the deck asset (the rank and suit enumerations are shared).
//
// A card is compared by value (GetCardValue: rank 1 to 13, plus 14 for a trump) everywhere the match makes a
// decision. Its key, the CardIdentifier, is compared by identity: the controller's card maps use the
// identifier object itself as the key, so two identifiers of the same rank and suit are different keys.
// A Card owns exactly one identifier for its whole life; exchanging contents writes into that object.
#include "game/shared/CardTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace Vorlo::Root::Durak {

class CardIdentifier final {
public:
    CardIdentifier() = default;
    CardIdentifier(CardTypes rank, MastTypes suit) : cardType(rank), mastType(suit) {}
    // Identity is the key: an identifier is never copied, only its contents are (Switch).
    CardIdentifier(const CardIdentifier&) = delete;
    CardIdentifier& operator=(const CardIdentifier&) = delete;

    CardTypes cardType{CardTypes::TWO};   // rank
    MastTypes mastType{MastTypes::HEART}; // suit

    void Switch(const CardIdentifier& ident);   // copies ident's rank and suit into this identifier
    [[nodiscard]] std::string ToString() const; // "ACE, SPADE"
};

class Card final {
public:
    Card() = default;
    Card(CardTypes rank, MastTypes suit, std::shared_ptr<const engine::Sprite> sprite = nullptr);
    Card(const Card&) = delete; // a record is shared by reference, as the deck asset and card objects hold it
    Card& operator=(const Card&) = delete;

    // Owned for the card's whole life; its address is the card's key in the controller's maps.
    const std::unique_ptr<CardIdentifier> Identifier{std::make_unique<CardIdentifier>()};
    std::shared_ptr<const engine::Sprite> CardSprite; // the picture of the card's face
    bool IsCanBeBeated{false}; // cleared at the deal and when the table resets its marks; nothing sets it
    bool IsBeated{false};      // an attack card on the table that a defence covers

    // Rank 1 to 13, plus 14 when the suit is GameRules::Toose: every trump outranks every plain card.
    [[nodiscard]] std::int32_t GetCardValue() const;
    // One-way copy from card into this card (rank and suit into this card's own identifier, then sprite
    // and flags); card is left unchanged.
    void SwitchCard(const Card& card);
};

// The deck asset: authored data, not built by the match. The opening shuffles Cards in place and the match's
// card objects carry these very records, so a later match starts from the order the previous one left.
class CardStorage final {
public:
    std::vector<std::shared_ptr<Card>> Cards; // empty when constructed
};

} // namespace Vorlo::Root::Durak
