#pragma once
// Every text the match indicator shows, in one place: English for now, each one a key of the localisation
// table to come. "{}" stands for what the indicator fills in.
#include "game/shared/CardTypes.h"

namespace Vorlo::Hud::MatchIndicatorTexts {

inline constexpr const char* TRUMP = "Trump: {}"; // the suit's name
inline constexpr const char* HEARTS = "hearts";
inline constexpr const char* DIAMONDS = "diamonds";
inline constexpr const char* CLUBS = "clubs";
inline constexpr const char* SPADES = "spades";

inline constexpr const char* DECK_CARDS = "Deck: {} cards"; // two or more
inline constexpr const char* DECK_ONE_CARD = "Deck: 1 card";
inline constexpr const char* DECK_EMPTY = "Deck: empty";

// Whose move it is, by the state of the match.
inline constexpr const char* DEALING = "Dealing";
inline constexpr const char* YOUR_ATTACK = "Your move: attack";
inline constexpr const char* YOUR_DEFENCE = "Your move: defend";
inline constexpr const char* SOLDIERS_MOVE = "The soldier's move";
inline constexpr const char* YOU_TAKE = "You take the cards";
inline constexpr const char* BEATEN = "Beaten: to the pile";

// What the soldier did last.
inline constexpr const char* SOLDIER_ATTACKS = "The soldier attacks";
inline constexpr const char* SOLDIER_ADDS = "The soldier adds a card";
inline constexpr const char* SOLDIER_COVERS = "The soldier covers";
inline constexpr const char* SOLDIER_TAKES = "The soldier takes";
inline constexpr const char* SOLDIER_PASSES = "The soldier has nothing to add";

// The suit's name and its sign (a character every UI font of the game has).
[[nodiscard]] constexpr const char* SuitName(Vorlo::Root::Durak::MastTypes suit) {
    using Vorlo::Root::Durak::MastTypes;
    switch (suit) {
    case MastTypes::HEART:
        return HEARTS;
    case MastTypes::DIAMOND:
        return DIAMONDS;
    case MastTypes::CLUB:
        return CLUBS;
    case MastTypes::SPADE:
        return SPADES;
    }
    return "";
}

[[nodiscard]] constexpr const char* SuitSign(Vorlo::Root::Durak::MastTypes suit) {
    using Vorlo::Root::Durak::MastTypes;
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
    return "";
}

} // namespace Vorlo::Hud::MatchIndicatorTexts
