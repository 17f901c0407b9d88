#pragma once
// Start-up and every change of scene. AutostartGame runs once before the first frame: it creates the two
// objects that survive every scene change ("[STEAMMANAGER]" and "[COROUTINES]"), sets the tween capacity
// and the frame rate, and starts the flow for the scene the game was launched into. Each change of scene is
// a frame task on the surviving Coroutines component: kill all tweens, pass through the empty "Boot" scene,
// load the target as the only scene, kill all tweens again, and call the loaded scene's entry point. A
// target that cannot be loaded leads on to where it would have led (the intro to the match, the match and
// the credits, the statistics and the review to the menu), so a missing or broken scene never leaves the
// player in "Boot".
#include "engine/tasks/Task.h"

#include <memory>
#include <string>

namespace Vorlo::Root {

class Coroutines;

class GameStart final {
public:
    static constexpr int TWEEN_CAPACITY = 500;
    static constexpr int SEQUENCE_CAPACITY = 50;

    static void AutostartGame(); // once, after the launch scene has been loaded
    [[nodiscard]] static GameStart* GetInstance() { return _instance.get(); }
    static void Shutdown(); // forget the instance (the engine is going away)

    void RunGame(); // the flow for the scene the game was launched into (a launched intro starts in place)
    [[nodiscard]] std::string GetCurrentScene() const;
    void ChangeScene(const std::string& name); // unknown names, "Boot" and "GameEntry" are ignored

private:
    GameStart();

    engine::Task ChangeToMenu();
    engine::Task ChangeToGameplay();
    engine::Task ChangeToTitle();
    engine::Task ChangeToIntro();
    engine::Task ChangeToScreen(std::string name); // a screen that shows itself on load: statistics, review
    engine::Task LoadThroughBoot(const std::string& target, bool waitBeforeTarget);
    void Start(engine::Task task);

    static inline std::unique_ptr<GameStart> _instance;
    Coroutines* _coroutines{nullptr};
};

} // namespace Vorlo::Root
