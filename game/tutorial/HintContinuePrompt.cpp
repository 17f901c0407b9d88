/*
 * Fades the prompt in or out by the hint manager's state, in unscaled time, and multiplies a
 * cosine pulse onto the text's alpha.
 */
#include "game/tutorial/HintContinuePrompt.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/tutorial/HintManager.h"

#include <algorithm>
#include <cmath>

namespace Vorlo {

void HintContinuePrompt::Validate(engine::Validation& v) const {
    v.Require(_hintManager, "_hintManager");
    v.Require(_text, "_text");
}

void HintContinuePrompt::OnUpdate() {
    const float dt = GetEngine().GetTime().UnscaledDeltaTime();
    const bool waiting = _hintManager->TextComplete() && _hintManager->MayMoveOn();
    _shown = std::clamp(_shown + (waiting ? FADE_SPEED : -FADE_SPEED) * dt, 0.0f, 1.0f);
    _pulse = waiting ? _pulse + PULSE_SPEED * dt : 0.0f;
    // The factor runs from 1 at _pulse 0 down to 1 - 0.3 = 0.7 at half a turn, so each wait starts
    // at full strength.
    const float pulse = 1.0f - PULSE * 0.5f * (1.0f - std::cos(_pulse));
    _text->color.a = _shown * pulse;
}

} // namespace Vorlo
