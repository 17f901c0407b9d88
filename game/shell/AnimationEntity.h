#pragma once
// Makes a background, an icon or a pointing finger sway gently. The owner calls Animate once per physics
// step: each call moves the object along its own up direction by a sine of the time it has been animated,
// so the object drifts to and fro about a centre, and tilts it by a hair. The step is scaled by the screen
// height, so the sway is the same share of the screen at any resolution (under a canvas, world units are
// screen pixels). The offset from the starting place is kept so EndAnimate can bring the object home.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Vorlo {

class AnimationEntity final : public engine::Component {
public:
    static constexpr float TILT_PER_SINE = 0.001f;       // degrees of z tilt per unit of the sine
    static constexpr float SCREEN_HEIGHT_UNIT = 1000.0f; // screen pixels at which the amplitude is taken as is
    static constexpr float RETURN_DURATION = 1.5f;       // real seconds of EndAnimate's way back

    // Set by the scene builder.
    float _amplitude{0.0f}; // the sway's strength: world units per step at a 1000-pixel-high screen
    float _frequency{0.0f}; // radians per second of animated time

    void Animate(bool reverse); // one physics step of sway; reverse swings the other way
    void AnimateWithoutClamp(); // one frame of a slower, beating sway in real time, without tilt
    void EndAnimate();          // glide back to where the object started, over 1.5 s of real time

    [[nodiscard]] engine::Vector3 OffsetFromStart() const { return _offsetFromStandart; }
    [[nodiscard]] float LastDisplacement() const { return _ySinus; }

private:
    [[nodiscard]] float ScreenFactor() const; // screen height / 1000

    float _timer{0.0f};                           // physics time accumulated by Animate
    float _secondTimer{0.0f};                     // real time accumulated by AnimateWithoutClamp
    float _ySinus{0.0f};                          // the displacement of the last step, world units
    float _ySinusRotate{0.0f};                    // the tilt of the last step, degrees
    engine::Vector3 _offsetFromStandart{0, 0, 0}; // all displacements since the start (or the last return)
};

} // namespace Vorlo
