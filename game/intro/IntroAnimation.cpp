/*
 * Runs the story as one coroutine that awaits a nested coroutine for each box, while the frame
 * update turns key presses into flags those coroutines poll. The coroutines decide when a key
 * counts: they raise a box's IsAnimating or _fingerShown, and OnUpdate drops a press that finds
 * neither. StartAnimation must be called to set it going; the end of the timeline asks GameStart
 * for the match scene.
 */
#include "game/intro/IntroAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/intro/Dialog.h"
#include "game/shared/Scenes.h"
#include "game/shell/AnimationEntity.h"
#include "game/shell/GameStart.h"

namespace Vorlo::Intro {

void IntroAnimation::Validate(engine::Validation& v) const {
    v.Require(_dialogs, "_dialogs");
    v.Require(_group, "_group");
    v.Require(_skipImage, "_skipImage");
    v.Require(_fingerImage, "_fingerImage");
    v.Require(_fingerAnimation, "_fingerAnimation");
    if (_textIcons.size() != _dialogs.size() || _groups.size() != _dialogs.size())
        v.Fail("_textIcons and _groups need one entry per dialog");
    // The bounds are tested before each element is read, so a list shorter than _dialogs is
    // reported instead of being read past its end.
    for (std::size_t i = 0; i < _dialogs.size(); ++i)
        if (!_dialogs[i] || i >= _textIcons.size() || !_textIcons[i] || i >= _groups.size() || !_groups[i])
            v.Fail("_dialogs, _textIcons and _groups may hold no empty entry");
}

void IntroAnimation::StartAnimation() {
    if (_started) return;
    _started = true;
    StartTask(AnimationIen());
}

void IntroAnimation::OnUpdate() {
    if (!GetEngine().GetInput().AnyKeyDown()) return;
    if (_currentDialog && _currentDialog->IsAnimating) _fastSkipBlocks = true;
    if (_fingerShown) _skipAllPressed = true;
}

void IntroAnimation::FadePrompt(float alpha, float duration) {
    engine::ui::DOFade(*_skipImage, alpha, duration).SetUnscaled();
    if (_skipText) engine::ui::DOFade(*_skipText, alpha, duration).SetUnscaled();
}

engine::Task IntroAnimation::ShowBox(std::size_t index) {
    Dialog* dialog = _dialogs[index];
    _currentDialog = dialog;
    co_await engine::ui::DOFade(*_groups[index], 1.0f, BOX_FADE_IN).SetUnscaled().Completion();

    // The icon bobs about where it stands now, along its own up, for as long as the box is read.
    engine::Transform& icon = _textIcons[index]->GetTransform();
    const engine::Vector3 home = icon.Position();
    const engine::Vector3 up = icon.Up();
    engine::Sequence bob;
    // The legs cover 2.5, 5 and 2.5 units in 0.8, 1.6 and 0.8 s, so the icon keeps one speed, and
    // ending at home lets the loop repeat without a jump.
    bob.Append(engine::DOMove(icon, home + up * BOB_REACH, BOB_UP).SetEase(engine::Ease::Linear))
        .Append(engine::DOMove(icon, home - up * BOB_REACH, BOB_DOWN).SetEase(engine::Ease::Linear))
        .Append(engine::DOMove(icon, home, BOB_BACK).SetEase(engine::Ease::Linear));
    bob.Handle().SetLoops(-1);
    dialog->IsAnimating = true;

    // The last box is shown but not held: the prompt follows it at once.
    if (index + 1 < _dialogs.size()) {
        const engine::Time& time = GetEngine().GetTime();
        _timer = 0.0f;
        // With a Delay of 4, a key at 1.5 s ends this wait and the box goes at about 2 s; a key at
        // 3.9 s keeps it until about 4.4 s.
        while (!_fastSkipBlocks && _timer < dialog->Delay) {
            _timer += time.UnscaledDeltaTime();
            co_await engine::NextFrame();
        }
        // A key leaves the box on screen a moment longer, so the line it cut short can still be finished.
        _timer = 0.0f;
        while (_fastSkipBlocks && _timer < HURRIED_HOLD) {
            _timer += time.UnscaledDeltaTime();
            co_await engine::NextFrame();
        }
        dialog->IsAnimating = false;
    }

    // The bob loops endlessly, so it must be killed before the move home or both would write the
    // icon's position. The move is not awaited and outlasts the pause below.
    bob.Handle().Kill();
    engine::DOMove(icon, home, ICON_RETURN);
    // Cleared here so that a key spent on this box does not hurry the next one.
    _fastSkipBlocks = false;
    co_await engine::Seconds(BETWEEN_BOXES);
}

engine::Task IntroAnimation::AnimationIen() {
    co_await engine::Seconds(OPENING_WAIT);
    for (std::size_t i = 0; i < _dialogs.size(); ++i)
        co_await ShowBox(i);
    co_await engine::Seconds(BEFORE_PROMPT);

    engine::ui::DOFade(*_fingerImage, 1.0f, PROMPT_FADE_IN).SetUnscaled();
    FadePrompt(1.0f, PROMPT_FADE_IN);
    // Raised while the fade-in still runs, so a key can answer the prompt before it is fully
    // visible.
    _fingerShown = true;
    while (!_skipAllPressed) {
        _fingerAnimation->Animate(true);
        co_await engine::NextPhysicsStep();
    }

    _fingerShown = false;
    // An early key leaves the fade-ins running; they are stopped first so they cannot pull against
    // the fade-out.
    engine::KillTweensOf(_skipImage);
    engine::KillTweensOf(_fingerImage);
    engine::KillTweensOf(_skipText);
    FadePrompt(0.0f, PROMPT_FADE_OUT);
    // The prompt's other parts fade over the same time, so awaiting the finger covers them too.
    co_await engine::ui::DOFade(*_fingerImage, 0.0f, PROMPT_FADE_OUT).SetUnscaled().Completion();
    co_await engine::ui::DOFade(*_group, 0.0f, CLOSING_FADE).SetEase(engine::Ease::Linear).SetUnscaled().Completion();
    co_await engine::Seconds(BEFORE_MATCH);

    _finished = true;
    if (Vorlo::Root::GameStart* game = Vorlo::Root::GameStart::GetInstance())
        game->ChangeScene(Vorlo::Root::Scenes::GAMEPLAY);
    else
        engine::Log::Error("IntroAnimation: no GameStart to begin the match with (was AutostartGame run?)");
}

} // namespace Vorlo::Intro
