#pragma once
// The opening of every match: fade in the table, shuffle the deck asset, lay the deck out card by card with
// the trump card turned up at its bottom, place the hand anchors and, with hints on, queue the opening hints
// and swing the camera to the play pose. Hands over to the refill, whose first entry deals.
#include "game/match/Card.h"
#include "game/match/State.h"

#include <memory>
#include <vector>

namespace engine {
class Rng;
}

namespace Vorlo::Root::Durak {

class BeginState final : public State {
public:
    static constexpr float CARD_HEIGHT_STEP = 0.001f; // each card lies this much above the previous one
    static constexpr float TRUMP_SHIFT = 0.07f;       // the trump card sticks out from under the deck
    static constexpr float FADE_IN_TIME = 2.0f;       // real seconds
    static constexpr float CAMERA_SWING_TIME = 0.85f;
    static constexpr float WAIT_BEFORE_DEAL = 1.15f;

    using State::Enter;
    using State::State;

    float Vector3YPosition{0.0f};      // height of the next card laid; grows before each card
    CardHandler* cardHandler{nullptr}; // the card object laid last

    engine::Task Enter() override;
    engine::Task Exit() override;
    // Fisher-Yates-like: n - 1 exchanges, each of position i with a position drawn from the whole list.
    static void ShuffleCards(std::vector<std::shared_ptr<Card>>& cards);
    // Lays the deck asset out on the deck spot, card by card, turning up the card at trumpPosition (among the
    // cards laid) as the trump card at the bottom and fixing the trump suit; random picks each card's back.
    // Every record of the asset starts the match with both marks clear.
    void LayOutDeck(int trumpPosition, engine::Rng& random);
    // Hangs the two anchors of the player's hand in front of the controller's play pose: the one of the
    // player's turn 0.47 ahead and 0.11 down, the waiting one 0.5 ahead and 0.2 down, turned alike.
    static void PlaceHandAnchors(CardDealerManager& dealer);
    engine::Task CameraToTurn();
};

} // namespace Vorlo::Root::Durak
