/*
 * Turns a distance into a fog share from 0 to 1, by exponential falloff or a straight ramp.
 */
#include "engine/gfx/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderSettings::FogAmount(float distance) const {
    if (!fog) return 0;
    if (fogMode == FogMode::Exponential) return std::clamp(1.0f - std::exp(-fogDensity * distance), 0.0f, 1.0f);
    // An empty or reversed range becomes a step at fogEnd, which avoids dividing by zero.
    if (fogEnd <= fogStart) return distance >= fogEnd ? 1.0f : 0.0f;
    return std::clamp((distance - fogStart) / (fogEnd - fogStart), 0.0f, 1.0f);
}

} // namespace engine
