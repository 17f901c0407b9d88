/*
 * Rolls the credits as a frame task and, when they end or are skipped, asks GameStart for the menu
 * scene. ShowTitles starts TitlesIen; OnUpdate counts real time and may replace that task with
 * SkipIen. Both tasks end in ReturnToMenu, where _returned lets only the first request through.
 * Tweens and waits ignore the time scale.
 */
#include "game/shell/titles/TitleAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/shared/Scenes.h"
#include "game/shell/AnimationEntity.h"
#include "game/shell/GameStart.h"

namespace Vorlo::Titles {

void TitleAnimation::Validate(engine::Validation& v) const {
    v.Require(_titlesGroup, "_titlesGroup");
    v.Require(_titlesTransform, "_titlesTransform");
    v.Require(_endPoint, "_endPoint");
    // TitlesIen moves the column to the end point's local position, which marks the same place for
    // both only under one parent.
    if (_titlesTransform && _endPoint &&
        _titlesTransform->GetTransform().Parent() != _endPoint->GetTransform().Parent())
        v.Fail("_endPoint must be a sibling of _titlesTransform");
}

void TitleAnimation::OnStart() {
    _gameHandler = Vorlo::Root::GameStart::GetInstance();
}

void TitleAnimation::ShowTitles() {
    if (_titlesBegan) return;
    _titlesBegan = true;
    _titlesTask = StartTask(TitlesIen());
}

void TitleAnimation::OnUpdate() {
    // _returned also blocks a skip while the change to the menu is under way.
    if (!_titlesBegan || _skipping || _returned) return;
    _titlesTimer += GetEngine().GetTime().UnscaledDeltaTime();
    // The first half second is not skippable, so the click that opened the credits does not close them.
    if (_titlesTimer > SKIP_AFTER && GetEngine().GetInput().AnyKeyDown()) {
        // Without this stop the roll would go on to its own hold and closing fade during the skip.
        StopTask(_titlesTask);
        StartTask(SkipIen());
    }
}

void TitleAnimation::OnPhysicsStep() {
    if (_titlesBegan && !_skipping && _fingerAnimation) _fingerAnimation->Animate(true);
}

void TitleAnimation::FadePrompt(float alpha, float duration, float delay) {
    for (engine::ui::Image* image : {_fingerImage, _arcImage})
        if (image) engine::ui::DOFade(*image, alpha, duration).SetDelay(delay).SetUnscaled();
    if (_skipText) engine::ui::DOFade(*_skipText, alpha, duration).SetDelay(delay).SetUnscaled();
}

engine::Task TitleAnimation::TitlesIen() {
    // The delay equals SKIP_AFTER, so the prompt starts to appear as skipping opens and is fully
    // visible after 0.5 + 1.5 = 2 s.
    FadePrompt(1.0f, PROMPT_FADE_IN, SKIP_AFTER);
    const engine::Vector3 end = _endPoint->GetTransform().LocalPosition();
    co_await engine::DOLocalMove(_titlesTransform->GetTransform(), end, rollDuration)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled()
        .Completion();
    // With the default durations the menu is requested after about 40 + 3 + 2 = 45 s.
    co_await engine::RealSeconds(holdDuration);
    co_await engine::ui::DOFade(*_titlesGroup, 0.0f, fadeOutDuration)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled()
        .Completion();
    ReturnToMenu();
    co_await engine::NextFrame();
}

engine::Task TitleAnimation::SkipIen() {
    _skipping = true;
    // A fade-in still waiting or running would work against the fade-outs below, so the old tweens
    // go first.
    for (const void* target : {static_cast<const void*>(_fingerImage), static_cast<const void*>(_arcImage),
                               static_cast<const void*>(_skipText), static_cast<const void*>(_titlesGroup)})
        engine::KillTweensOf(target);
    FadePrompt(0.0f, PROMPT_FADE_OUT, 0.0f);
    // The column keeps rolling under the fade: its move is a tween of its own, not part of the stopped task.
    co_await engine::ui::DOFade(*_titlesGroup, 0.0f, SKIP_FADE_OUT)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled()
        .Completion();
    ReturnToMenu();
}

void TitleAnimation::ReturnToMenu() {
    if (_returned) return;
    _returned = true;
    // Asks again in case no instance existed yet when OnStart ran.
    if (!_gameHandler) _gameHandler = Vorlo::Root::GameStart::GetInstance();
    if (!_gameHandler) {
        engine::Log::Error("TitleAnimation: no GameStart to return to the menu with (was AutostartGame run?)");
        return;
    }
    _gameHandler->ChangeScene(Vorlo::Root::Scenes::MENU);
}

} // namespace Vorlo::Titles
