#pragma once
// Keeps a render texture square with the screen's height as its side, whatever the window does: every
// physics step the texture takes the size of the screen's height. The texture only remakes its GPU target
// when the size really changed (RenderTexture ignores an unchanged description).
#include "engine/core/Component.h"

#include <memory>

namespace engine {
class RenderTexture;
}

namespace Vorlo::Assets::Game::Scripts::Menu {

class AspectRatio final : public engine::Component {
public:
    std::shared_ptr<engine::RenderTexture> _texture; // set by the scene builder

    void Validate(engine::Validation& v) const override { v.Require(_texture, "_texture"); }

protected:
    void OnPhysicsStep() override;
};

} // namespace Vorlo::Assets::Game::Scripts::Menu
