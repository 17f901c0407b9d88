#pragma once
// The main menu's column of buttons: start, settings, statistics, scoreboard, credits, quit. Each takes the button on
// its own object on creation and answers its click; the pointer entering or leaving any of them turns the menu's scroll
// image towards it and back.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/screens/OwnButton.h"

namespace Vorlo {
class MenuManager;
}

namespace Vorlo::Buttons::Upper {

// What they have in common: the hover hooks and the click subscription.
class UpperButton : public engine::Component,
                    public engine::ui::IPointerEnterHandler,
                    public engine::ui::IPointerExitHandler {
public:
    MenuManager* menuManager{nullptr}; // set by the scene builder

    void OnPointerEnter(const engine::ui::PointerEventData&) override;
    void OnPointerExit(const engine::ui::PointerEventData&) override;
    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    virtual void Clicked() = 0;

    OwnButton _button; // the button of its own object
};

// StartGame; then, taken or not, "出牌", an interstitial (first placement) and the reward box offer.
class StartButton final : public UpperButton {
protected:
    void Clicked() override;
};

// The settings panel.
class SettingsButton final : public UpperButton {
protected:
    void Clicked() override;
};

// The statistics screen.
class StatisticsButton final : public UpperButton {
protected:
    void Clicked() override;
};

// The scoreboard page.
class ScoreButton final : public UpperButton {
protected:
    void Clicked() override;
};

// The credits.
class CreditsButton final : public UpperButton {
protected:
    void Clicked() override;
};

// Quits the application, unless the menu is being left.
class ExitButton final : public UpperButton {
protected:
    void Clicked() override;
};

} // namespace Vorlo::Buttons::Upper
