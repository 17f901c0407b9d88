#pragma once
// The opponent's hand: its card objects in the order dealt or taken; never ordered by value.
#include <vector>

namespace Vorlo::Root::Durak {

class CardHandler;

class Enemy final {
public:
    std::vector<CardHandler*> CardsInHand; // empty at construction
};

} // namespace Vorlo::Root::Durak
