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
    if (Root::GameStart* game = Root::GameStart::GetInstance()) game->ChangeScene(scene);
}

} // namespace

void MenuState::SendTrailsOff() const {
    _manager.leftCardTrailManager->StartGameAnimation(-1.0f);
    _manager.rightCardTrailManager->StartGameAnimation(1.0f);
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
    const engine::Vector3 target =
        m.FadeMenuPosition->GetTransform().Position() - engine::Vector3(0, 1, 0) * SLIDE_DISTANCE;
    co_await Slide(*m.menu, target, SLIDE_TIME).Completion();
    co_await engine::Seconds(WAIT_AFTER_SLIDE);
    ChangeScene(MenuManager::StartScene());
}

engine::Task StartState::Exit() {
    co_return;
}

} // namespace Vorlo::States

namespace Vorlo::Assets::Game::Scripts::Menu::States {

engine::Task TitleState::Enter() {
    MenuManager& m = manager();
    SendTrailsOff();
    Vorlo::States::FadeOut(m, SLIDE_TIME + WAIT_AFTER_SLIDE);
    const engine::Vector3 target = m.menu->GetTransform().Position() - engine::Vector3(0, 1, 0) * SLIDE_DISTANCE;
    co_await Vorlo::States::Slide(*m.menu, target, SLIDE_TIME).Completion();
    co_await engine::Seconds(WAIT_AFTER_SLIDE);
    Vorlo::States::ChangeScene(Root::Scenes::TITLE);
}

engine::Task TitleState::Exit() {
    co_return;
}

} // namespace Vorlo::Assets::Game::Scripts::Menu::States
