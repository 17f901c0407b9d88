#include "game/table/CardShaker.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/table/CardHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorlo::Root::Durak {

namespace {
// Equal up to float rounding: within a millionth of the larger magnitude, or a few of the smallest floats.
bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8);
}
} // namespace

CardShaker& CardShaker::GetInstance() {
    static CardShaker instance;
    return instance;
}

void CardShaker::SetSettings(float startPowerValue, float shakePower, float restoreTimeValue) {
    startPower = startPowerValue;
    restoreTime = restoreTimeValue;
    ShakePower = shakePower;
}

void CardShaker::ShakeCard(CardHandler& cardHandler) {
    const float dt = engine::Engine::Current().GetTime().DeltaTime();
    if (restoreTime > 0.0f) {
        timeToRestore = dt / restoreTime;
        restoreValue = timeToRestore * ShakePower;
    } else {
        // An instance whose settings were never set: the step is unbounded and the power snaps to the floor.
        timeToRestore = std::numeric_limits<float>::infinity();
        restoreValue = std::numeric_limits<float>::infinity();
    }
    if (!Approximately(startPower, ShakePower)) ShakePower = std::max(ShakePower - restoreValue, startPower);
    cardHandler.ShakeSelf(ShakePower);
}

void CardShaker::AddPower(float power) {
    if (_canShake) ShakePower += power;
}

void CardShaker::DisableShake() {
    startPower = QUIET_POWER;
    ShakePower = QUIET_POWER;
    _canShake = false;
}

} // namespace Vorlo::Root::Durak
