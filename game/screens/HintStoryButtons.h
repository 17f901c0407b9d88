#pragma once
// The main menu's two toggles, each a lever between an "on" and an "off" label: a click flips the setting
// (stored at once) and the lever swings to +30 degrees for on or -30 for off, brightening the label of the
// value it shows and dimming the other.
#include "engine/core/Component.h"
#include "game/screens/OwnButton.h"

namespace engine::ui {
class Text;
}

namespace Vorlo {
class MenuManager;
}

namespace Vorlo::Buttons::HintStory {

class ToggleButton : public engine::Component {
public:
    static constexpr float ON_ANGLE = 30.0f; // degrees about z; off is the negative
    static constexpr float SWING_TIME = 0.15f;
    static constexpr float DIM_ALPHA = 0.5f; // the label of the value not shown

    // Set by the scene builder.
    MenuManager* _menuManager{nullptr};
    engine::ui::Text* _textOn{nullptr};
    engine::ui::Text* _textOff{nullptr};

    void AnimateClick(bool isOn); // the lever and the labels show isOn
    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    virtual void Clicked() = 0;

    OwnButton _button; // the button of its own object
};

class HintButton final : public ToggleButton {
protected:
    void Clicked() override;
};

class StoryButton final : public ToggleButton {
protected:
    void Clicked() override;
};

} // namespace Vorlo::Buttons::HintStory
