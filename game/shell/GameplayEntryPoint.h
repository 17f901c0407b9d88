#pragma once
// The gameplay scene's entry point: puts the player flags into their start-of-match values and activates
// the (inactive) object that carries the match controller, which starts the match.
#include "engine/core/Component.h"

namespace Vorlo::Root::EntryPoint {

class GameplayEntryPoint final : public engine::Component {
public:
    engine::SceneObject* durakManager{nullptr}; // set by the scene builder; inactive until Run

    void Run();
    void Validate(engine::Validation& v) const override { v.Require(durakManager, "durakManager"); }
};

} // namespace Vorlo::Root::EntryPoint
