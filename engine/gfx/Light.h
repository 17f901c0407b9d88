#pragma once
// A point light: colour times intensity, falling off smoothly to nothing at its range. The renderer uses
// at most MAX_LIGHTS of the active lights in a frame, the ones that reach the camera's surroundings most
// strongly; the rest are left out of that frame.
#include "engine/core/Component.h"
#include "engine/gfx/ActiveSet.h"

namespace engine {

class Light final : public Component {
public:
    static constexpr int MAX_LIGHTS = 8;

    Color color{Color::White()};
    float intensity{1.0f}; // 0 is dark; above 1 brightens
    float range{10.0f};    // metres; no light beyond

    // How much of the light's colour reaches a point this many metres away: 1 at the light, 0 at range.
    [[nodiscard]] float Attenuation(float distance) const;

    [[nodiscard]] static const std::vector<Light*>& ActiveLights() { return Registry().Items(); }

protected:
    void OnActivate() override { Registry().Add(this); }
    void OnDeactivate() override { Registry().Remove(this); }

private:
    static ActiveSet<Light>& Registry();
};

} // namespace engine
