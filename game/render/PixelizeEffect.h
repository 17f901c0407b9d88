#pragma once
// Gives a scene the pixelated camera image: while this component is active, a PixelizeFeature with its
// settings is on the engine's render pipeline; it comes off when the component is disabled or its object
// is deactivated or destroyed, so the effect ends with the scene that asked for it. The settings are read
// on activation (disable and enable the component to apply new ones).
#include "engine/core/Component.h"
#include "game/render/PixelizeFeature.h"

#include <memory>

namespace engine {
class Scene;
}

class PixelizeEffect final : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "Pixelize";

    PixelizeFeature::CustomPassSettings settings; // set by the scene builder

    // An object of its own in the scene, carrying the effect with default settings (144 rows, before
    // post-processing): the one line a scene builder needs.
    static PixelizeEffect* AddTo(engine::Scene& scene);

    [[nodiscard]] PixelizeFeature* Feature() const { return _feature.get(); } // null while inactive

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    std::shared_ptr<PixelizeFeature> _feature; // on the pipeline while active
};
