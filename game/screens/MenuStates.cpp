/*
 * Carries out the departures from the main menu. Each one starts the trails and the darkening,
 * then awaits the panel's slide and a pause before asking for the next scene. The credits and
 * statistics share SlideDownAndLeave, while the start runs its own sequence with a different
 * target and a scene picked at the end.
 */
#include "game/screens/MenuStates.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/screens/MenuManager.h"
#include "game/shared/Scenes.h"
#include "game/shell/CardTrailManager.h"
#include "game/shell/GameStart.h"

namespace Vorlo::States {

namespace {

// The screen goes dark over the slide and the wait after it, so the next scene (which opens from black)
// follows without a cut.
void FadeOut(MenuManager& m, float duration) {
    engine::ui::DOFade(*m._fadeIn, 1.0f, duration).SetEase(engine::Ease::InQuad).SetUnscaled();
}

// The panel slides along the world's up axis, InQuart, and the task waits for it.
engine::TweenHandle Slide(engine::SceneObject& panel, const engine::Vector3& target, float duration) {
    return engine::DOMove(panel.GetTransform(), target, duration).SetEase(engine::Ease::InQuart);
}

void ChangeScene(const std::string& scene) {
    // Without a GameStart instance the request is silently dropped.
    if (Root::GameStart* game = Root::GameStart::GetInstance()) game->ChangeScene(scene);
}

} // namespace

void MenuState::SendTrailsOff() const {
    _manager.leftCardTrailManager->StartGameAnimation(-1.0f);
    _manager.rightCardTrailManager->StartGameAnimation(1.0f);
}

// The scene name is taken by value so that the coroutine owns it: it is read only after two
// suspensions.
engine::Task MenuState::SlideDownAndLeave(float distance, float slideTime, float wait, std::string scene) const {
    MenuManager& m = _manager;
    SendTrailsOff();
    // Not awaited, so it runs beside the slide and the wait: 1 + 0.5 gives 1.5 seconds. It counts
    // real time and they count scaled time, so they end together only at time scale 1, which
    // MenuManager::OnCreate sets.
    FadeOut(m, slideTime + wait);
    // Measured from where the panel stands now: from y 540, a distance of 1500 gives -960.
    const engine::Vector3 target = m.menu->GetTransform().Position() - engine::Vector3(0, 1, 0) * distance;
    co_await Slide(*m.menu, target, slideTime).Completion();
    co_await engine::Seconds(wait);
    ChangeScene(scene);
}

engine::Task InteractableState::Enter() {
    co_await engine::NextFrame();
}

engine::Task InteractableState::Exit() {
    co_await engine::NextFrame();
}

engine::Task StartState::Enter() {
    MenuManager& m = manager();
    SendTrailsOff();
    FadeOut(m, SLIDE_TIME + WAIT_AFTER_SLIDE);
    // Measured from the marker, not the panel: a marker at y 300 gives a target of 100 wherever
    // the panel started.
    const engine::Vector3 target =
        m.FadeMenuPosition->GetTransform().Position() - engine::Vector3(0, 1, 0) * SLIDE_DISTANCE;
    co_await Slide(*m.menu, target, SLIDE_TIME).Completion();
    co_await engine::Seconds(WAIT_AFTER_SLIDE);
    // The scene is chosen here, after the wait, from the story setting as it is then.
    ChangeScene(MenuManager::StartScene());
}

engine::Task StartState::Exit() {
    co_return;
}

engine::Task StatisticsState::Enter() {
    co_await SlideDownAndLeave(SLIDE_DISTANCE, SLIDE_TIME, WAIT_AFTER_SLIDE, Root::Scenes::STATISTICS);
}

engine::Task StatisticsState::Exit() {
    co_return;
}

} // namespace Vorlo::States

namespace Vorlo::Assets::Game::Scripts::Menu::States {

engine::Task TitleState::Enter() {
    co_await SlideDownAndLeave(SLIDE_DISTANCE, SLIDE_TIME, WAIT_AFTER_SLIDE, Root::Scenes::TITLE);
}

engine::Task TitleState::Exit() {
    co_return;
}

} // namespace Vorlo::Assets::Game::Scripts::Menu::States
