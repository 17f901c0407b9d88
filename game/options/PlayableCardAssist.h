#pragma once
// The playable-card assist: while the player may act, every hand card the table's rules would take now
// (GameTable::IsPlayableByPlayer) stands a little higher in the fan, and the others stay where they are;
// while the soldier acts, or while a card is held, none does. The lift eases in and out over a few frames.
// With the option off it lowers what it lifted and then does nothing.
#include "engine/core/Component.h"

#include <vector>

namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Root::Durak {
class CardHandler;
}

namespace Vorlo::Options {

class PlayableCardAssist final : public engine::Component {
public:
    static constexpr float LIFT = 0.014f;     // metres along the card's up axis, under the pointer's lift
    static constexpr float EASE_TIME = 0.08f; // real seconds to reach the lift or the rest

    // Set by the scene builder.
    CardDealerManager* dealer{nullptr};

    void Validate(engine::Validation& v) const override;

protected:
    void OnUpdate() override;

private:
    std::vector<Root::Durak::CardHandler*>
        _lifted; // the cards with a lift, kept to lower them once they leave the hand
};

} // namespace Vorlo::Options
