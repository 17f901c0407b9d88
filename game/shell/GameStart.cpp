#include "game/shell/GameStart.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneQueries.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/audio/SoundManager.h"
#include "game/shared/Scenes.h"
#include "game/shell/Coroutines.h"
#include "game/shell/EntryPoints.h"
#include "game/shell/FocusPause.h"
#include "game/shell/GameplayEntryPoint.h"
#include "game/stats/CustomSteamManager.h"

namespace Vorlo::Root {

namespace {

using Vorlo::Assets::Game::Scripts::SoundManager;

engine::Engine& Eng() {
    return engine::Engine::Current();
}

void KillAllTweens() {
    Eng().Tweens().KillAll();
}

} // namespace

void GameStart::AutostartGame() {
    // A platform wrapper would be asked here whether it started; the desktop build has none.
    engine::SceneObject* steam = engine::CreateObject("[STEAMMANAGER]");
    steam->AddComponent<Vorlo::Assets::Game::Scripts::SteamScripts::CustomSteamManager>();
    engine::DontDestroyOnLoad(steam);

    Eng().Tweens().SetCapacity(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
    Eng().GetTime().SetTargetFrameRate(-1);

    _instance.reset(new GameStart());
    _instance->RunGame();
}

void GameStart::Shutdown() {
    _instance.reset();
}

GameStart::GameStart() {
    engine::SceneObject* host = engine::CreateObject("[COROUTINES]");
    _coroutines = host->AddComponent<Coroutines>();
    host->AddComponent<FocusPause>(); // the match waits while the window is not in front
    engine::DontDestroyOnLoad(host);
}

std::string GameStart::GetCurrentScene() const {
    return Eng().Scenes().ActiveScene().Name();
}

void GameStart::RunGame() {
    const std::string scene = GetCurrentScene();
    if (scene == Scenes::GameEntry || scene == Scenes::BOOT || scene == Scenes::MENU)
        Start(ChangeToMenu());
    else if (scene == Scenes::GAMEPLAY)
        Start(ChangeToGameplay());
}

void GameStart::ChangeScene(const std::string& name) {
    SoundManager::GetInstance().ReleaseHandle();
    if (name == Scenes::MENU)
        Start(ChangeToMenu());
    else if (name == Scenes::GAMEPLAY)
        Start(ChangeToGameplay());
    else if (name == Scenes::TITLE)
        Start(ChangeToTitle());
    else if (name == Scenes::INTRO)
        Start(ChangeToIntro());
}

void GameStart::Start(engine::Task task) {
    _coroutines->StartTask(std::move(task));
}

engine::Task GameStart::LoadThroughBoot(const std::string& target, bool waitBeforeTarget) {
    SoundManager::GetInstance().StopAllEventsImmediately();
    KillAllTweens();
    co_await engine::EndOfFrame();
    co_await Eng().Scenes().LoadScene(Scenes::BOOT);
    KillAllTweens();
    if (waitBeforeTarget) co_await engine::EndOfFrame();
    co_await Eng().Scenes().LoadScene(target);
    KillAllTweens();
    SoundManager::GetInstance().UnpauseAllEvents();
}

engine::Task GameStart::ChangeToMenu() {
    co_await LoadThroughBoot(Scenes::MENU, true);
    if (auto* entry = engine::FindFirstObjectByType<EntryPoint::MenuEntryPoint>()) entry->Run();
}

engine::Task GameStart::ChangeToGameplay() {
    co_await LoadThroughBoot(Scenes::GAMEPLAY, false);
    if (auto* entry = engine::FindFirstObjectByType<EntryPoint::GameplayEntryPoint>()) entry->Run();
}

engine::Task GameStart::ChangeToTitle() {
    co_await LoadThroughBoot(Scenes::TITLE, false);
    if (auto* entry = engine::FindFirstObjectByType<EntryPoint::TitleEntryPoint>()) entry->Run();
}

engine::Task GameStart::ChangeToIntro() {
    co_await LoadThroughBoot(Scenes::INTRO, false);
    // The intro scene's entry point starts its story when the intro is part of the game; until then the
    // change ends with the scene loaded.
}

} // namespace Vorlo::Root
