#pragma once
// The pause menu of a match. Escape opens it and closes it again; the gamepad action "Pause" only opens it
// (and asks the publisher for an interstitial first), and so does the window losing the focus
// (MainEventBus::FocusLost). Opening slides the panel in, dims the table, hides
// the tutorial hints and pauses the match: PlayerConfig::GamePaused is raised and the game clock stops
// (time scale 0), so the soldier, the cards in flight, the shelling, the lamp on its rope and every scaled
// wait stand still until the menu has closed again; the menu's own tweens and its sway run in real time.
// While an open or close animation runs, Escape is not read. Exit fades to black and leaves for the main
// menu (which clears the pause); from then on BlockMenu freezes everything. The end of the match closes an
// open menu and Escape does nothing after it. The panel shows whether hints and story mode are on and has
// the volume slider; its Settings button puts the settings panel in its place while the match stays paused
// (Escape or B then closes the settings, not the pause), and shows the pause panel again, with the
// settings as they are now, once the settings close. The options that apply at once reach the match behind.
// With a controller: opened by "Pause", the panel's pad focus stands on Resume once the panel is in, A
// presses the focused button and B resumes, as Escape would.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tasks/Task.h"

#include <cstdint>

namespace engine {
class SceneObject;
}

namespace engine::ui {
class CanvasGroup;
class Image;
class Slider;
} // namespace engine::ui

namespace Vorlo::Options {
class SettingsMenu;
}

namespace Vorlo::Pad {
class PadMenuFocus;
}

namespace Vorlo {

class AnimationEntity;
class HintManager;

class GameMenuManager final : public engine::Component {
public:
    static constexpr float BACKDROP_ALPHA = 0.8f;   // how far the backdrop dims the table
    static constexpr float INDICATOR_ANGLE = 30.0f; // an indicator's z turn for on; off is the negative

    // Set by the scene builder.
    engine::SceneObject* _menuObject{nullptr};    // the panel that slides in and out
    engine::ui::CanvasGroup* _group{nullptr};     // the whole menu; its object shows while open or animating
    float _openTime{0.45f};                       // real seconds of the open, close and leave animations
    AnimationEntity* _backgroundAnimate{nullptr}; // the panel's sway
    engine::ui::Image* _backgroundImage{nullptr}; // dims the table
    HintManager* _hintManager{nullptr};
    engine::ui::Slider* _soundSlider{nullptr};      // its changes call SetSoundVolume
    engine::SceneObject* _hintBtn{nullptr};         // turned to show the hints setting
    engine::SceneObject* _storyBtn{nullptr};        // turned to show story mode
    engine::SceneObject* _toFadePosition{nullptr};  // its local position is where the hidden panel rests
    engine::ui::CanvasGroup* _fadeInGroup{nullptr}; // the cover faded in when leaving for the main menu
    Options::SettingsMenu* settings{nullptr};       // the settings panel, shown in the panel's place (optional)
    Pad::PadMenuFocus* padFocus{nullptr};           // the panel's buttons with a controller (optional)

    bool BlockMenu{false}; // leaving for the main menu has begun

    void SetSoundVolume(float value); // stores the volume
    void OnResumeButton();            // closes the menu
    void OnExitButton();              // leaves for the main menu
    void OnSettingsButton();          // the settings panel in the pause panel's place, until it closes

    [[nodiscard]] bool IsOpen() const { return _isOpen; }
    [[nodiscard]] bool Animating() const; // an open or close animation runs
    [[nodiscard]] bool MenuDisabled() const { return _menuDisabled; }
    [[nodiscard]] bool SettingsOpen() const; // the settings panel stands in the pause panel's place

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDeactivate() override;

private:
    void OpenMenu();
    void CloseMenu();
    void RotateHintAndStoryButtons();
    void SettingsClosed(); // the pause panel is back, showing the settings as they are now
    void DisableMenu();
    void FocusLost(); // the window lost the focus: the menu opens as Escape would, unless open or ended
    void SetPaused(bool paused);
    void StopAnimation(); // the running open or close task and its tweens
    void Sway();          // the panel's sway, one step per 0.02 s of real time while open
    engine::Task OpenMenuCoroutine();
    engine::Task CloseMenuCoroutine();
    engine::Task ChangeToMenu();

    bool _isOpen{false};
    bool _openedByPad{false};     // the last opening came from "Pause": the pad's focus takes the panel
    engine::TaskHandle _menuTask; // the running open or close animation
    bool _hintEnabled{true};
    bool _storyEnabled{true};
    bool _menuDisabled{false};
    bool _isChangingScene{false};
    float _swayTime{0.0f}; // real seconds not yet turned into sway steps
    // The frame in which the settings closed: the Escape that closed them must not close the pause too.
    std::uint64_t _settingsClosedFrame{~std::uint64_t{0}};
    engine::Subscription _gameEnded;
    engine::Subscription _focusLost;
    engine::Subscription _volumeChanged;
    engine::Subscription _settingsClosed;
};

} // namespace Vorlo
