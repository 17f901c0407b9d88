#pragma once
// The camera rig's parent: every frame it takes the pose of the pose holder (the match controller's camera
// prediction, which the opening places and turns towards the player's seat), exactly. The camera below it
// sways and turns about this pose (CameraController).
#include "engine/core/Component.h"

namespace Vorlo::Root::Durak {

class MoveParentCamera final : public engine::Component {
public:
    engine::SceneObject* _cameraPrediction{nullptr}; // set by the scene builder: the pose holder

    void Validate(engine::Validation& v) const override { v.Require(_cameraPrediction, "_cameraPrediction"); }

protected:
    void OnUpdate() override;
};

} // namespace Vorlo::Root::Durak
