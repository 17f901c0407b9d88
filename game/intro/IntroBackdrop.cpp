/*
 * Adds up real time each frame and computes the wall's colour, the glow's alpha and the title's
 * alpha afresh from that one clock.
 */
#include "game/intro/IntroBackdrop.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Vorlo::Intro {

namespace {
float Ramp(float from, float duration, float t) {
    // The duration must be above zero, as it divides.
    return std::clamp((t - from) / duration, 0.0f, 1.0f);
}
} // namespace

void IntroBackdrop::Validate(engine::Validation& v) const {
    v.Require(_wall, "_wall");
    v.Require(_glow, "_glow");
    v.Require(_title, "_title");
}

float IntroBackdrop::Light() const {
    // A wick's unsteady burn: two slow waves and a quick one, never below nine tenths.
    const float flicker = 0.955f + 0.025f * std::sin(_time * 2.3f) + 0.012f * std::sin(_time * 7.9f + 1.3f) +
                          0.008f * std::sin(_time * 23.0f);
    const float catching = Ramp(0.0f, lightUp, _time);
    // Squaring makes the light rise slowly at first: halfway through lightUp it stands at a
    // quarter, before flicker.
    return catching * catching * flicker;
}

void IntroBackdrop::OnUpdate() {
    _time += GetEngine().GetTime().UnscaledDeltaTime();
    const float light = Light();
    _wall->color = engine::Color(light, light, light, 1.0f);
    _glow->color.a = glowAlpha * light;
    // With the defaults the title is full from 2.6 s to 5.4 s and gone at 6.8 s.
    _title->alpha = Ramp(titleIn, titleFade, _time) * (1.0f - Ramp(titleOut, titleFade, _time));
}

} // namespace Vorlo::Intro
