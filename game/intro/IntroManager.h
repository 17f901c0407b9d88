#pragma once
// The intro scene's director: the scene's entry point asks it to run the story, and it starts the
// timeline of its IntroAnimation.
#include "engine/core/Component.h"
#include "game/shell/EntryPoints.h"

namespace Vorlo::Intro {

class IntroAnimation;

class IntroManager final : public engine::Component, public Vorlo::IntroRunner {
public:
    IntroAnimation* _introAnimationSystem{nullptr}; // set by the scene builder

    void RunAnimationSystem() override; // starts the story

    void Validate(engine::Validation& v) const override { v.Require(_introAnimationSystem, "_introAnimationSystem"); }
};

} // namespace Vorlo::Intro
