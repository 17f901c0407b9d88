#include "game/shell/AnimationEntity.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

#include <cmath>

namespace Vorlo {

float AnimationEntity::ScreenFactor() const {
    return GetEngine().ScreenSize().y / SCREEN_HEIGHT_UNIT;
}

void AnimationEntity::Animate(bool reverse) {
    // Tied to physics steps, not to the frame rate: every call is one 0.02 s step, whoever calls it.
    _timer += engine::Time::FIXED_DELTA_TIME;
    const float s = std::sin(_timer * _frequency);
    _ySinusRotate = s * TILT_PER_SINE;
    _ySinus = _amplitude * s * ScreenFactor();

    engine::Transform& t = GetTransform();
    const float sign = reverse ? -1.0f : 1.0f;
    const engine::Vector3 step = t.Up() * (_ySinus * sign);
    t.Translate(step);
    _offsetFromStandart += step;
    engine::Vector3 euler = t.EulerAngles();
    euler.z += _ySinusRotate * sign;
    t.SetEulerAngles(euler);
}

void AnimationEntity::AnimateWithoutClamp() {
    _secondTimer += GetEngine().GetTime().UnscaledDeltaTime();
    const float t = _secondTimer;
    const float s = std::sin(t * _frequency);
    const float c = std::cos(t * _frequency / 10.0f);
    _ySinus = (_amplitude * s) * (_amplitude * c) * ScreenFactor();
    _ySinusRotate = s * TILT_PER_SINE; // kept for symmetry with Animate; this sway does not tilt

    engine::Transform& transform = GetTransform();
    const engine::Vector3 step = transform.Up() * _ySinus;
    transform.Translate(step);
    _offsetFromStandart += step;
}

void AnimationEntity::EndAnimate() {
    engine::Transform& t = GetTransform();
    engine::DOMove(t, t.Position() - _offsetFromStandart, RETURN_DURATION).SetUnscaled();
    // Once on its way home the object is no longer displaced: keeping the old offset would send a second
    // return (or one after more swaying) past the start by the same amount again.
    _offsetFromStandart = {0, 0, 0};
}

} // namespace Vorlo
