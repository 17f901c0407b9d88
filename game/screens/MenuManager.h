#pragma once
// The main menu. It fades in from black and then waits in its interactive state, in which the background
// sways and the two card trails fall (both once per physics step). From there the player starts a match
// (through the story intro when story mode is on), opens the credits or the statistics, toggles the hints and the
// story, sets the volume, opens the scoreboard page or quits. Starting, the credits and the statistics leave through a
// short slide of the panel while the trails fly off; from that moment BlockMenu is set and every button does nothing,
// so a late or doubled click never starts a second scene change. The toggles and the volume are stored at once
// (UserSettings); the volume reaches the music and the effects through the slider's SoundVolumeBtn.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {
class SceneObject;
}

namespace engine::ui {
class Button;
class Image;
class Slider;
} // namespace engine::ui

namespace Vorlo::States {
class MenuState;
}

namespace Vorlo::Options {
class SettingsMenu;
}

namespace Vorlo::Buttons::HintStory {
class HintButton;
class StoryButton;
} // namespace Vorlo::Buttons::HintStory

namespace Vorlo {

class AnimationEntity;
class CardTrailManager;

class MenuManager final : public engine::Component {
public:
    static constexpr float FADE_IN_TIME = 3.0f;       // real seconds of the opening fade from black
    static constexpr float SCROLL_TURN_TIME = 0.15f;  // the scroll image's turn to a button and back
    static constexpr float SCROLL_TURN_FACTOR = 2.0f; // its angle is this many times the button's bearing

    // Set by the scene builder.
    engine::SceneObject* menu{nullptr};             // the panel that slides away when the menu is left
    AnimationEntity* _backgroundAnimate{nullptr};   // the swaying background (the menu camera)
    engine::ui::Image* _fadeIn{nullptr};            // the full-screen cover of the opening fade
    engine::SceneObject* FadeMenuPosition{nullptr}; // the start slide aims 200 units below it
    engine::ui::Image* _scrollImage{nullptr};       // turns towards the upper button under the pointer
    Buttons::HintStory::HintButton* _hintButton{nullptr};
    Buttons::HintStory::StoryButton* _storyButton{nullptr};
    engine::ui::Slider* _slider{nullptr}; // the volume; its changes call SetSoundVolume
    CardTrailManager* leftCardTrailManager{nullptr};
    CardTrailManager* rightCardTrailManager{nullptr};
    Options::SettingsMenu* settings{nullptr}; // the settings panel, shown in the menu panel's place (optional)

    bool BlockMenu{false}; // the player has chosen to leave: the buttons do nothing

    MenuManager();
    ~MenuManager() override;

    void StartGame();                                // the start slide, then the intro or the match
    engine::Task SetState(States::MenuState* state); // dropped while another change runs
    void SetSoundVolume(float value);                // stores the volume (the slider's handler)
    void SetHint(bool value);                        // stores the hints setting
    void SetStory(bool value);                       // stores the story setting
    void HintButtonPressed(Buttons::HintStory::HintButton& btn);
    void StoryButtonPressed(Buttons::HintStory::StoryButton& btn);
    void CreditsButtonPressed();                        // the credits slide, then the titles
    void StatisticsButtonPressed();                     // the same slide, then the statistics screen
    void SettingsButtonPressed();                       // the settings panel in the menu panel's place, until it closes
    void ScorebuttonPressed();                          // the scoreboard page, unless the menu is left
    void OnMouseEnterUpper(engine::ui::Button& button); // turns the scroll image towards it
    void OnMouseExitCustom(engine::ui::Button& btn);    // turns it back

    // One instance of each state, by type.
    template <class S> [[nodiscard]] S* GetState() const {
        auto found = states.find(std::type_index(typeid(S)));
        return found == states.end() ? nullptr : static_cast<S*>(found->second.get());
    }
    template <class S> [[nodiscard]] bool IsCurrent() const { return _currentState && _currentState == GetState<S>(); }
    [[nodiscard]] States::MenuState* CurrentState() const { return _currentState; }
    [[nodiscard]] bool HintEnabled() const { return _hintEnabled; }
    [[nodiscard]] bool StoryEnabled() const { return _storyEnabled; }
    // Where a start leads now: the intro with story mode on (and an intro to go to), else the match.
    [[nodiscard]] static std::string StartScene();

    std::map<std::type_index, std::unique_ptr<States::MenuState>> states;

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    engine::Task FirstFrame();
    void SettingsClosed(); // the panel is back, showing the settings as they are now

    engine::Quaternion _oldRotation{1, 0, 0, 0}; // the scroll image's rotation at the first frame
    States::MenuState* _currentState{nullptr};
    bool _isTranslate{false}; // a state change is in progress
    bool _hintEnabled{true};
    bool _storyEnabled{true};
    engine::Subscription _volumeChanged;  // the slider's changes
    engine::Subscription _settingsClosed; // the settings panel gives the menu panel back
};

} // namespace Vorlo
