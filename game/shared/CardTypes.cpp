#include "game/shared/CardTypes.h"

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

} // namespace Vorlo::Root::Durak
