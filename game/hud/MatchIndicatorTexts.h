#pragma once
// Every text the match indicator shows, in one place: each line's key in the localisation table and its
// English text. The English text is what shows when there is no localisation manager, when the table lacks
// the key, and when a translation cannot be filled in ("{" alone, "{1}", "{:d}" for a word): a broken row
// of the table costs one line its language, never the match. "{}" stands for what the indicator fills in.
#include "game/shared/CardTypes.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Vorlo::Hud::MatchIndicatorTexts {

struct Line final {
    const char* key;     // the row of the localisation table
    const char* english; // the text without a usable row
};

inline constexpr Line TRUMP{"hud.trump", "Trump: {}"}; // the suit's name
inline constexpr Line HEARTS{"hud.suit.hearts", "hearts"};
inline constexpr Line DIAMONDS{"hud.suit.diamonds", "diamonds"};
inline constexpr Line CLUBS{"hud.suit.clubs", "clubs"};
inline constexpr Line SPADES{"hud.suit.spades", "spades"};

inline constexpr Line DECK_CARDS{"hud.deck.cards", "Deck: {} cards"}; // two or more
inline constexpr Line DECK_ONE_CARD{"hud.deck.one", "Deck: 1 card"};
inline constexpr Line DECK_EMPTY{"hud.deck.empty", "Deck: empty"};

// Whose move it is, by the state of the match.
inline constexpr Line DEALING{"hud.dealing", "Dealing"};
inline constexpr Line YOUR_ATTACK{"hud.your.attack", "Your move: attack"};
inline constexpr Line YOUR_DEFENCE{"hud.your.defence", "Your move: defend"};
inline constexpr Line SOLDIERS_MOVE{"hud.soldier.move", "The soldier's move"};
inline constexpr Line YOU_TAKE{"hud.you.take", "You take the cards"};
inline constexpr Line BEATEN{"hud.beaten", "Beaten: to the pile"};

// What the soldier did last.
inline constexpr Line SOLDIER_ATTACKS{"hud.soldier.attacks", "The soldier attacks"};
inline constexpr Line SOLDIER_ADDS{"hud.soldier.adds", "The soldier adds a card"};
inline constexpr Line SOLDIER_COVERS{"hud.soldier.covers", "The soldier covers"};
inline constexpr Line SOLDIER_TAKES{"hud.soldier.takes", "The soldier takes"};
inline constexpr Line SOLDIER_PASSES{"hud.soldier.passes", "The soldier has nothing to add"};

// The line in the current language.
[[nodiscard]] std::string Localised(const Line& line);
// The line in the current language with `value` in place of its "{}"; the English line filled in when the
// translation cannot be.
[[nodiscard]] std::string Filled(const Line& line, std::string_view value);
[[nodiscard]] std::string Filled(const Line& line, std::size_t value);

// The suit's name and its sign (a character every UI font of the game has).
[[nodiscard]] constexpr const Line& SuitName(Vorlo::Root::Durak::MastTypes suit) {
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
    return HEARTS;
}

} // namespace Vorlo::Hud::MatchIndicatorTexts
