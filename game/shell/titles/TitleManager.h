#pragma once
// The credits scene's director: on its first frame it puts the game time back to normal speed, and one
// frame later it starts the titles. The scene change that loaded the scene kills every tween once more
// right after the scene's first update; starting the roll a frame later keeps its tweens alive.
#include "engine/core/Component.h"

namespace Vorlo::Titles {

class TitleAnimation;

class TitleManager final : public engine::Component {
public:
    TitleAnimation* _animationSystem{nullptr}; // set by the scene builder

    void Validate(engine::Validation& v) const override { v.Require(_animationSystem, "_animationSystem"); }

protected:
    void OnStart() override;

private:
    engine::Task BeginIen();
};

} // namespace Vorlo::Titles
