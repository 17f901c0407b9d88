#pragma once
// The rules of the table over plain card values, with no scene behind them: what beats what, what may join
// an attack, and in which order the refill deals. The match's table and refill ask these, and so does the
// headless match that the arena and the veteran's search play, so both play by one set of rules.
#include "game/shared/CardTypes.h"
#include "game/shared/MoveRefusal.h"

#include <compare>
#include <string>
#include <vector>

namespace Vorlo::Opponents {

using Root::Durak::CardTypes;
using Root::Durak::MastTypes;

// A card as everyone at the table sees it once it is face up: its rank and suit.
struct CardFace final {
    CardTypes rank{CardTypes::SIX};
    MastTypes suit{MastTypes::HEART};
    auto operator<=>(const CardFace&) const = default;
};

inline constexpr int MAX_ATTACK_CARDS = 5; // a round holds at most five attack cards
inline constexpr int TRUMP_BONUS = 14;     // a trump's value is its rank plus this

[[nodiscard]] int ValueOf(CardFace card, MastTypes trump);                    // rank 1 to 13, plus 14 for a trump
[[nodiscard]] bool Beats(CardFace attack, CardFace defence, MastTypes trump); // defence covers attack
// May card join the attack: any card opens; later ones need a rank already on the table, fewer than five
// attack cards, and a defender who can answer every open attack and the new one.
[[nodiscard]] bool MayJoinAttack(CardFace card, const std::vector<CardFace>& attacks,
                                 const std::vector<CardFace>& defences, int defenderHand);
// Why not, by the same rules (None when Beats or MayJoinAttack holds): the player is told it when the table
// refuses a card.
[[nodiscard]] Root::Durak::MoveRefusal BeatRefusal(CardFace attack, CardFace defence, MastTypes trump);
[[nodiscard]] Root::Durak::MoveRefusal JoinRefusal(CardFace card, const std::vector<CardFace>& attacks,
                                                   const std::vector<CardFace>& defences, int defenderHand);
[[nodiscard]] std::vector<CardFace> FullDeck(CardTypes lowest); // lowest rank to ACE, suits in order
[[nodiscard]] std::string Name(CardFace card);                  // "10♥", "A♠"
[[nodiscard]] int Index(CardFace card);                         // 0 to 51, for bit sets

// One step of a refill: a side takes up to count cards from the end of the deck (count may be 0).
struct RefillStep final {
    bool player{false}; // the player's side, else the opponent's
    int count{0};
};
// The refill after the opening and after every round, the attacker first; the last cards of the deck, with
// both hands empty, are split between the sides.
struct RefillPlan final {
    std::vector<RefillStep> steps;
    int playerNeed{0}; // what each hand lacked, when the plan looked at it (0 when it never did)
    int enemyNeed{0};
};
inline constexpr int CLOSING_SPLIT_BELOW = 12; // both hands empty and fewer cards left: split the deck
inline constexpr int MAX_NEED = 32;
[[nodiscard]] RefillPlan PlanRefill(int deck, int playerHand, int enemyHand, bool playerAttacks, int limit);

} // namespace Vorlo::Opponents
