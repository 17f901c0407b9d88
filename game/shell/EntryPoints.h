#pragma once
// The small components through which a scene change hands control to the scene it loaded.
#include "engine/core/Component.h"

namespace Vorlo::Root::EntryPoint {

// Menu scene: the game time scale goes back to 1.
class MenuEntryPoint final : public engine::Component {
public:
    void Run();
};

// Credits scene: nothing to start; the titles run on their own.
class TitleEntryPoint final : public engine::Component {
public:
    void Run() {}
};

} // namespace Vorlo::Root::EntryPoint

// Gameplay scene marker for the publisher layer: on its first frame the layer's loading panel and
// on-screen log are switched off (the desktop build has no such layer, so it does nothing).
class GameScene final : public engine::Component {};
