#pragma once
// The application-wide events that connect parts which do not hold each other. A listener keeps the
// Subscription it gets and drops it when its owner is deactivated or destroyed, so raising an event after a
// scene change reaches only live objects; raising one that nobody listens to does nothing.
#include "engine/core/Event.h"
#include "game/shared/Hint.h"

namespace Vorlo::Root {

struct MainEventBus final {
    using Hint = Vorlo::Game::Scripts::Durak::Hint;

    static inline engine::Event<const Hint&> AddHint; // a hint to queue; heard by the hint display
    static inline engine::Event<> LanguageChanged;    // the language changed; heard by localised texts
    static inline engine::Event<> GameEnded;          // the result screen opened
    static inline engine::Event<> ArtilleryEvent;     // a direct hit struck; a held card drops back
    // The window lost the focus during a match; heard by the pause menu, which opens. With no listener the
    // match waits on its own until the focus is back (FocusPause).
    static inline engine::Event<> FocusLost;
};

} // namespace Vorlo::Root
