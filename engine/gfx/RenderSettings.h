#pragma once
// A scene's lighting environment: the ambient light every surface receives, and distance fog. Each scene
// has its own (Scene::renderSettings), set by its builder; a new scene starts from these defaults.
#include "engine/core/Math.h"

namespace engine {

enum class FogMode { Linear, Exponential };

struct RenderSettings {
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};    // added to every lit surface, times its colour
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f}; // where nothing is drawn
    bool fog{false};
    FogMode fogMode{FogMode::Linear};
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart{5.0f};    // linear: metres from the camera where fog begins
    float fogEnd{30.0f};     // linear: where it covers everything
    float fogDensity{0.05f}; // exponential: 1 - exp(-density * distance)

    // The share of fog colour at a distance from the camera: 0 = none, 1 = only fog.
    [[nodiscard]] float FogAmount(float distance) const;
};

} // namespace engine
