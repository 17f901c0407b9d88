/*
 * Copies card contents between records and computes the strength by which the match compares
 * cards, reading the trump suit from GameRules.
 */
#include "game/match/Card.h"

#include "game/shared/GameRules.h"

#include <fmt/format.h>

namespace Vorlo::Root::Durak {

void CardIdentifier::Switch(const CardIdentifier& ident) {
    cardType = ident.cardType;
    mastType = ident.mastType;
}

std::string CardIdentifier::ToString() const {
    return fmt::format("{0}, {1}", Durak::ToString(cardType), Durak::ToString(mastType));
}

Card::Card(CardTypes rank, MastTypes suit, std::shared_ptr<const engine::Sprite> sprite)
    : CardSprite(std::move(sprite)) {
    Identifier->cardType = rank;
    Identifier->mastType = suit;
}

// The lowest trump gives 1 + 14 = 15, just above the highest plain card's 13.
std::int32_t Card::GetCardValue() const {
    return std::int32_t(Identifier->cardType) + (Identifier->mastType == GameRules::Toose ? 14 : 0);
}

void Card::SwitchCard(const Card& card) {
    // Writes into the existing identifier, so maps keyed by its address still find this card.
    Identifier->Switch(*card.Identifier);
    CardSprite = card.CardSprite;
    IsCanBeBeated = card.IsCanBeBeated;
    IsBeated = card.IsBeated;
}

} // namespace Vorlo::Root::Durak
