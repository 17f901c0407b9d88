#pragma once
// The settings panel's behaviour: one row per setting, each with a value button that steps it on (the
// pointer's click, or A / Enter on the focused row; the d-pad's left and right step it either way). Every
// step is stored at once through UserSettings and takes effect at once (the opponent at the next match's
// start). The new options come first, then the opponent, the hints, the story, the volume and the language; Back (or B
// / Escape) closes the panel and raises Closed, so that the menu that opened it shows itself again. Up and down (arrow
// keys, d-pad) move the focus. Any scene may add the panel (content/scenes/SettingsPanel.h) and open it from a button
// of its own.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <array>
#include <string>

namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace Vorlo {
class LanguageSelector;
}

namespace Vorlo::Options {

class SettingsMenu final : public engine::Component {
public:
    // The rows from the top.
    enum class Row {
        FourColour,
        HighContrast,
        Motion,
        Speed,
        UiScale,
        Assist,
        Refusals,
        Opponent,
        Hints,
        Story,
        Volume,
        Language,
        Back,
        Count
    };
    static constexpr int ROWS = int(Row::Count);
    static constexpr int VOLUME_STEPS = 10; // the volume steps by a tenth

    // Set by the scene builder.
    engine::SceneObject* panel{nullptr};               // shown while open
    std::array<engine::ui::Button*, ROWS> buttons{};   // each row's value button (Back: the back button)
    std::array<engine::ui::Text*, ROWS> values{};      // each row's value (null for Language and Back)
    std::array<engine::ui::Image*, ROWS> focusMarks{}; // each row's focus mark, shown on the focused row
    LanguageSelector* language{nullptr};               // the Language row

    engine::Event<> Closed; // after Back

    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const;
    void Step(Row row, int step); // the row's value one step on (+1) or back (-1), stored and applied
    void Focus(Row row);
    [[nodiscard]] Row Focused() const { return _focused; }
    [[nodiscard]] std::string ValueText(Row row) const; // what the row's value shows now

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Refresh(); // every value and the focus mark

    Row _focused{Row::FourColour};
    std::array<engine::Subscription, ROWS> _clicks;
    engine::Subscription _languageChanged;
};

} // namespace Vorlo::Options
