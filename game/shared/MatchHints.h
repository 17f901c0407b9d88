#pragma once
// Queues a tutorial hint by its localisation key, if anything listens for hints (the hint display).
#include "game/shared/MainEventBus.h"

namespace Vorlo::Root::Durak {

inline void RaiseHint(const char* key) {
    if (MainEventBus::AddHint.ListenerCount() > 0) MainEventBus::AddHint.Raise(MainEventBus::Hint(key));
}

} // namespace Vorlo::Root::Durak
