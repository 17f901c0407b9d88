#include "engine/gfx/Light.h"

#include <algorithm>

namespace engine {

ActiveSet<Light>& Light::Registry() {
    static ActiveSet<Light> set;
    return set;
}

float Light::Attenuation(float distance) const {
    // Smooth window times an inverse-square-like term: bright near the light, exactly 0 at the range.
    // The shaders use the same formula.
    if (range <= 0) return 0;
    const float x = std::clamp(distance / range, 0.0f, 1.0f);
    const float window = (1 - x * x) * (1 - x * x);
    return window / (1 + 25 * x * x);
}

} // namespace engine
