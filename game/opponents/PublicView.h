#pragma once
// Everything one side of the table may know when it decides: its own hand, the table, the beaten pile, the
// counts, the trump card under the deck, and the cards the other side is known to hold because it took them
// from the table. Nothing in it reveals a card the side has not seen; an opponent decides from this alone.
#include "game/opponents/TableRules.h"

#include <optional>
#include <vector>

namespace Vorlo::Opponents {

struct PublicView final {
    MastTypes trump{MastTypes::HEART};
    std::optional<CardFace> trumpCard; // turned up under the deck while the deck holds cards; dealt last
    int deckCount{0};
    std::vector<CardFace> hand;       // this side's cards in hand order
    int otherHandCount{0};            // how many cards the other side holds
    std::vector<CardFace> otherKnown; // those of them it took from the table (or drew as the trump card)
    std::vector<CardFace> attacks;    // the round's attack cards in the order laid
    std::vector<CardFace> defences;   // defences[i] covers attacks[i]; attacks past defences.size() are open
    std::vector<CardFace> pile;       // the beaten pile
    bool attacking{false};            // this side attacks in the round
    bool playerSeat{false};           // this side sits in the player's seat (the refill names the seats)
    int handLimit{6};                 // each hand is refilled to this many cards

    [[nodiscard]] int OpenAttacks() const { return int(attacks.size()) - int(defences.size()); }
};

// What the table's soldier remembers of the cards that left the table, for the veteran's view: the beaten
// pile and the cards the player took (the player may have laid some of them since).
struct TableMemory final {
    std::vector<CardFace> pile;
    std::vector<CardFace> takenByPlayer;
};

} // namespace Vorlo::Opponents
