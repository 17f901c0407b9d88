#pragma once
// The rank and suit enumerations: the card model's vocabulary, shared with the flag records (the trump
// suit) and everything that names a card.
#include <cstdint>

namespace Vorlo::Root::Durak {

enum class CardTypes : std::int32_t {
    TWO = 1,
    THREE = 2,
    FOUR = 3,
    FIVE = 4,
    SIX = 5,
    SEVEN = 6,
    EIGHT = 7,
    NINE = 8,
    TEN = 9,
    JACK = 10,
    QUEEN = 11,
    KING = 12,
    ACE = 13,
};

enum class MastTypes : std::int32_t { HEART = 0, DIAMOND = 1, CLUB = 2, SPADE = 3 };

[[nodiscard]] const char* ToString(CardTypes rank); // the enumerator's name, e.g. "ACE"
[[nodiscard]] const char* ToString(MastTypes suit); // the enumerator's name, e.g. "SPADE"

// What a player reads on a card's corner: "2" to "10", "J", "Q", "K", "A"; and the suit's sign, "♥" "♦" "♣" "♠".
// A value outside the enumeration gives "?".
[[nodiscard]] const char* RankLabel(CardTypes rank);
[[nodiscard]] const char* SuitSign(MastTypes suit);

} // namespace Vorlo::Root::Durak
