#include "game/match/Card.h"

#include "game/match/GameRules.h"

#include <fmt/format.h>

namespace Vorlo::Root::Durak {

const char* ToString(CardTypes rank) {
    switch (rank) {
    case CardTypes::TWO:
        return "TWO";
    case CardTypes::THREE:
        return "THREE";
    case CardTypes::FOUR:
        return "FOUR";
    case CardTypes::FIVE:
        return "FIVE";
    case CardTypes::SIX:
        return "SIX";
    case CardTypes::SEVEN:
        return "SEVEN";
    case CardTypes::EIGHT:
        return "EIGHT";
    case CardTypes::NINE:
        return "NINE";
    case CardTypes::TEN:
        return "TEN";
    case CardTypes::JACK:
        return "JACK";
    case CardTypes::QUEEN:
        return "QUEEN";
    case CardTypes::KING:
        return "KING";
    case CardTypes::ACE:
        return "ACE";
    }
    return "?";
}

const char* ToString(MastTypes suit) {
    switch (suit) {
    case MastTypes::HEART:
        return "HEART";
    case MastTypes::DIAMOND:
        return "DIAMOND";
    case MastTypes::CLUB:
        return "CLUB";
    case MastTypes::SPADE:
        return "SPADE";
    }
    return "?";
}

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

std::int32_t Card::GetCardValue() const {
    return std::int32_t(Identifier->cardType) + (Identifier->mastType == GameRules::Toose ? 14 : 0);
}

void Card::SwitchCard(const Card& card) {
    Identifier->Switch(*card.Identifier);
    CardSprite = card.CardSprite;
    IsCanBeBeated = card.IsCanBeBeated;
    IsBeated = card.IsBeated;
}

} // namespace Vorlo::Root::Durak
