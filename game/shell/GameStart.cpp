#include "game/shell/GameStart.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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

// Whether the change's target is the scene now loaded: an unknown scene leaves "Boot" behind, and one
// whose builder failed leaves an empty stand-in of its own.
bool Arrived(const std::string& target) {
    if (Eng().Scenes().ActiveScene().Name() == target) return true;
    engine::Log::Error("scene change: '{}' could not be loaded", target);
    return false;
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
    else if (scene == Scenes::INTRO) // launched straight into the story: it starts where it stands
        if (auto* entry = engine::FindFirstObjectByType<Vorlo::IntroEntryPoint>()) entry->Run();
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
    else if (name == Scenes::STATISTICS || name == Scenes::REVIEW)
        Start(ChangeToScreen(name));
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

// A change whose scene cannot be loaded goes on to where that scene would have led, so that the player is
// never left in the empty "Boot": the intro to the match; the match, the credits, the statistics and the
// review to the menu. Only a
// menu that cannot be loaded leaves nowhere to go; that is logged.
engine::Task GameStart::ChangeToMenu() {
    co_await LoadThroughBoot(Scenes::MENU, true);
    if (!Arrived(Scenes::MENU)) co_return;
    if (auto* entry = engine::FindFirstObjectByType<EntryPoint::MenuEntryPoint>()) entry->Run();
}

engine::Task GameStart::ChangeToGameplay() {
    co_await LoadThroughBoot(Scenes::GAMEPLAY, false);
    if (!Arrived(Scenes::GAMEPLAY)) {
        co_await ChangeToMenu();
        co_return;
    }
    if (auto* entry = engine::FindFirstObjectByType<EntryPoint::GameplayEntryPoint>()) entry->Run();
}

engine::Task GameStart::ChangeToTitle() {
    co_await LoadThroughBoot(Scenes::TITLE, false);
    if (!Arrived(Scenes::TITLE)) {
        co_await ChangeToMenu();
        co_return;
    }
    if (auto* entry = engine::FindFirstObjectByType<EntryPoint::TitleEntryPoint>()) entry->Run();
}

engine::Task GameStart::ChangeToIntro() {
    co_await LoadThroughBoot(Scenes::INTRO, false);
    auto* entry = Arrived(Scenes::INTRO) ? engine::FindFirstObjectByType<Vorlo::IntroEntryPoint>() : nullptr;
    if (!entry) {
        // Without its story the player still gets the match the intro leads to.
        engine::Log::Error("scene change: no story intro to show; the match starts at once");
        co_await ChangeToGameplay();
        co_return;
    }
    entry->Run();
}

// The statistics and the review fill themselves when their scene is created, so they have no entry point
// to call; the name is taken by value because the caller's string need not outlive the change.
engine::Task GameStart::ChangeToScreen(std::string name) {
    co_await LoadThroughBoot(name, false);
    if (!Arrived(name)) co_await ChangeToMenu();
}

} // namespace Vorlo::Root
