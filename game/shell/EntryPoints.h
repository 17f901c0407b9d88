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

namespace Vorlo {

// What the intro scene's entry point starts: the story (the intro's IntroManager implements it), kept
// behind this interface so that the scene flow needs nothing of the intro but its start.
class IntroRunner {
public:
    virtual void RunAnimationSystem() = 0;

protected:
    ~IntroRunner() = default;
};

// Intro scene: starts the story.
class IntroEntryPoint final : public engine::Component {
public:
    IntroRunner* _introManager{nullptr}; // set by the scene builder

    void Run() { _introManager->RunAnimationSystem(); }
    void Validate(engine::Validation& v) const override { v.Require(_introManager, "_introManager"); }
};

} // namespace Vorlo

// Gameplay scene: on its first frame it tells the publisher's compliance layer to hide its loading panel
// and its on-screen log (the desktop's publisher has neither and drops the request).
class GameScene final : public engine::Component {
protected:
    void OnStart() override;
};
