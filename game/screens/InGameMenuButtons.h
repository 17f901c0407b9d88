#pragma once
// The pause menu's buttons. Button only reports the pointer entering and leaving it (RotatedButton turns
// the panel's pointer graphic towards the button under the pointer); Resume, Settings and Exit answer their clicks
// through the button on their own object, and with every click, taken or not, play "出牌"; Resume and Exit
// also ask the publisher for an interstitial of the second placement.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace Vorlo {
class GameMenuManager;
}

namespace Vorlo::InGameMenu {

class Button final : public engine::Component,
                     public engine::ui::IPointerEnterHandler,
                     public engine::ui::IPointerExitHandler {
public:
    engine::Event<Button&> MouseEnterAction; // the pointer came over the button
    engine::Event<Button&> MouseLeaveAction; // and left it

    void OnPointerEnter(const engine::ui::PointerEventData&) override { MouseEnterAction.Raise(*this); }
    void OnPointerExit(const engine::ui::PointerEventData&) override { MouseLeaveAction.Raise(*this); }
};

// What Resume, Settings and Exit share: the click on their own object's button.
class MenuAction : public engine::Component {
public:
    GameMenuManager* gameMenuManager{nullptr}; // set by the scene builder

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    virtual void Act() = 0;                                                 // the manager's part of the click
    [[nodiscard]] virtual bool AsksForInterstitial() const { return true; } // with every click, taken or not

private:
    void Clicked();

    engine::Subscription _click;
};

// Back to the main menu.
class ExitButton final : public MenuAction {
protected:
    void Act() override;
};

// The settings panel in the pause panel's place. It plays "出牌" but asks for no advertisement: the player
// stays in the pause.
class SettingsButton final : public MenuAction {
protected:
    void Act() override;
    [[nodiscard]] bool AsksForInterstitial() const override { return false; }
};

// Closes the menu and plays on.
class ResumeButton final : public MenuAction {
protected:
    void Act() override;
};

// Turns the pointer graphic towards the hovered button (1.5 times the button's bearing, about z) and back to
// its first rotation when the pointer leaves, over 0.15 s of real time.
class RotatedButton final : public engine::Component {
public:
    static constexpr float TURN_TIME = 0.15f;
    static constexpr float TURN_FACTOR = 1.5f;

    // Set by the scene builder.
    std::vector<Button*> _buttons;
    engine::SceneObject* _rotatedButton{nullptr}; // the pointer graphic

    [[nodiscard]] const Button* CurrentButton() const { return _currentButton; }
    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void Entered(Button& btn);
    void Left();

    Button* _currentButton{nullptr};
    Button* _toRotateButton{nullptr};
    engine::Quaternion _oldRotation{1, 0, 0, 0};
    std::vector<engine::Subscription> _subscriptions;
};

} // namespace Vorlo::InGameMenu
