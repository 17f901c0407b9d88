#pragma once
// The player's hand: its card objects in the order the hand states keep (sorted by value after a sort).
#include <vector>

namespace Vorlo::Root::Durak {

class CardHandler;

class Player final {
public:
    std::vector<CardHandler*> CardsInHand; // empty at construction
};

} // namespace Vorlo::Root::Durak
