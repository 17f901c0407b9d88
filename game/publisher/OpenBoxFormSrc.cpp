/*
 * Plays a press-quickly game on a fill bar. Activation empties the bar and draws the step and
 * threshold, presses add to it, and OnUpdate drains it between presses. The press that reaches the
 * threshold requests the video and deactivates the form, so the next showing starts afresh.
 */
#include "game/publisher/OpenBoxFormSrc.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Publisher.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace {
// Moves a scale the step's share of the way towards target, on every axis.
void Towards(engine::SceneObject& object, float target, float step) {
    engine::Transform& t = object.GetTransform();
    const engine::Vector3 s = t.LocalScale();
    // Covers a fraction of the remaining distance, so it never overshoots: from 1.0 towards 1.3 by
    // 0.2 gives 1.06, then 1.108.
    t.SetLocalScale(s + (engine::Vector3(target) - s) * step);
}
} // namespace

void OpenBoxFormSrc::Validate(engine::Validation& v) const {
    v.Require(btnOpen, "btnOpen");
    v.Require(bar2, "bar2");
    v.Require(boxImg, "boxImg");
}

void OpenBoxFormSrc::OnActivate() {
    bar2->type = engine::ui::ImageType::Filled; // fills from the left edge
    bar2->fillAmount = 0.0f;
    AdCanShowFill = engine::SharedRandom::Range(MIN_THRESHOLD, MAX_THRESHOLD);
    randomFill = engine::SharedRandom::Range(MIN_STEP, MAX_STEP);
}

void OpenBoxFormSrc::OnStart() {
    engine::CurrentPublisher().RegisterNativeHandler(key_SetPlay, [](std::string_view) {});
}

void OpenBoxFormSrc::OnUpdate() {
    if (!isUp) return;
    // Scaled by frame time, so a full bar empties in about 6.7 seconds at any frame rate.
    bar2->fillAmount = std::max(0.0f, bar2->fillAmount - DRAIN_PER_SECOND * GetEngine().GetTime().DeltaTime());
}

void OpenBoxFormSrc::OnClickOpenBox() {
    Towards(*btnOpen, BUTTON_SCALE, SCALE_STEP);
    Towards(*boxImg, BOX_SCALE, SCALE_STEP);
    // With a step of 0.25 and a threshold of 0.6, quick presses give 0.25, 0.5, 0.75, and the
    // third succeeds.
    bar2->fillAmount = std::clamp(bar2->fillAmount + randomFill, 0.0f, 1.0f);
    isUp = false;
    if (bar2->fillAmount < AdCanShowFill) return;
    engine::Log::Info("弹出激励");
    engine::CurrentPublisher().ShowRewardedVideo(key_SetPlay);
    Object().SetActive(false);
}

void OpenBoxFormSrc::OnUpOpenBox() {
    Towards(*btnOpen, 1.0f, SCALE_STEP);
    Towards(*boxImg, 1.0f, SCALE_STEP);
    isUp = true;
}
