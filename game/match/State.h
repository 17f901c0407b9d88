#pragma once
// A state of the match controller. Every operation is a frame task: a state moves cards with tweens, waits
// for them and chooses its successor by awaiting CardDealerManager::SetState inside its own Enter(), so
// changes nest until a state's Enter() finishes without handing over (only the player's turn does).
// The base operations finish at once; every overriding Exit() waits one frame.
#include "engine/tasks/Task.h"

namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Root::Durak {

class CardHandler;

class State {
public:
    explicit State(CardDealerManager& dealer) : _dealer(dealer) {}
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual engine::Task Enter();
    virtual engine::Task Enter(float count);
    virtual engine::Task Enter(CardHandler* excludeCard);
    virtual engine::Task Exit();

protected:
    CardDealerManager& _dealer; // the controller that owns the state
};

} // namespace Vorlo::Root::Durak
