/*
 * Gives ranks and suits their text, as enumerator names or as the short signs printed on a card.
 * Each function returns a string literal, so the caller frees nothing and may keep the pointer.
 */
#include "game/shared/CardTypes.h"

#include <iterator>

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
    // The switch has no default, so a number cast from outside the enumeration ends here.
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

const char* RankLabel(CardTypes rank) {
    static const char* const labels[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    // Ranks count from 1 and labels from 0: ACE is 13 - 1 = 12, the last label, while a rank of 0
    // gives -1 and so "?".
    const int index = int(rank) - int(CardTypes::TWO);
    return index >= 0 && index < int(std::size(labels)) ? labels[index] : "?";
}

const char* SuitSign(MastTypes suit) {
    switch (suit) {
    case MastTypes::HEART:
        return "\u2665";
    case MastTypes::DIAMOND:
        return "\u2666";
    case MastTypes::CLUB:
        return "\u2663";
    case MastTypes::SPADE:
        return "\u2660";
    }
    return "?";
}

} // namespace Vorlo::Root::Durak
