/*
 * Supplies default coroutines with no work in them, so that a state overrides just the entries it
 * answers to.
 */
#include "game/match/State.h"

namespace Vorlo::Root::Durak {

engine::Task State::Enter() {
    co_return;
}
engine::Task State::Enter(float /*count*/) {
    co_return;
}
engine::Task State::Enter(CardHandler* /*excludeCard*/) {
    co_return;
}
engine::Task State::Exit() {
    co_return;
}

} // namespace Vorlo::Root::Durak
