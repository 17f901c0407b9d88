#pragma once
// The states of the main menu. The interactive state is where the menu waits for the player; the start,
// title and statistics states slide the panel away, send the card trails off and leave the scene, so they
// are never exited.
#include "engine/tasks/Task.h"

#include <string>

namespace Vorlo {
class MenuManager;
}

namespace Vorlo::States {

class MenuState {
public:
    explicit MenuState(MenuManager& manager) : _manager(manager) {}
    virtual ~MenuState() = default;
    MenuState(const MenuState&) = delete;
    MenuState& operator=(const MenuState&) = delete;

    [[nodiscard]] MenuManager& manager() const { return _manager; }
    virtual engine::Task Enter() = 0;
    virtual engine::Task Exit() = 0;

protected:
    void SendTrailsOff() const; // the left trail flies left, the right one right
    // The trails off, the panel down `distance` units (InQuart) as the screen darkens, a short wait, then
    // the scene change to `scene`.
    engine::Task SlideDownAndLeave(float distance, float slideTime, float wait, std::string scene) const;

private:
    MenuManager& _manager;
};

// The menu takes the player's clicks.
class InteractableState final : public MenuState {
public:
    using MenuState::MenuState;
    engine::Task Enter() override; // one frame
    engine::Task Exit() override;  // one frame
};

// A match is chosen: the panel slides 200 units below its fade marker while the screen darkens, then the
// intro or the match loads.
class StartState final : public MenuState {
public:
    static constexpr float SLIDE_DISTANCE = 200.0f; // world units (screen pixels) below FadeMenuPosition
    static constexpr float SLIDE_TIME = 1.0f;
    static constexpr float WAIT_AFTER_SLIDE = 0.5f; // scaled seconds before the scene change

    using MenuState::MenuState;
    engine::Task Enter() override;
    engine::Task Exit() override; // never run: the state ends with the scene
};

// The statistics are chosen: the panel slides away as for the credits, then the statistics screen loads.
class StatisticsState final : public MenuState {
public:
    static constexpr float SLIDE_DISTANCE = 1500.0f;
    static constexpr float SLIDE_TIME = 1.0f;
    static constexpr float WAIT_AFTER_SLIDE = 0.5f;

    using MenuState::MenuState;
    engine::Task Enter() override;
    engine::Task Exit() override; // never run, as above
};

} // namespace Vorlo::States

namespace Vorlo::Assets::Game::Scripts::Menu::States {

// The credits are chosen: the panel slides 1500 units down, then the titles load.
class TitleState final : public Vorlo::States::MenuState {
public:
    static constexpr float SLIDE_DISTANCE = 1500.0f;
    static constexpr float SLIDE_TIME = 1.0f;
    static constexpr float WAIT_AFTER_SLIDE = 0.5f;

    using MenuState::MenuState;
    engine::Task Enter() override;
    engine::Task Exit() override; // never run, as above
};

} // namespace Vorlo::Assets::Game::Scripts::Menu::States
