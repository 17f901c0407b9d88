/*
 * Turns clicks, keys and pad buttons into calls of Focus, Step and Close. The menu keeps no copy
 * of the settings: Step changes them in UserSettings and ValueText reads them back, so the menu's
 * own state is little more than the focused row. Focus, Step and a language change all end in
 * Refresh, which rewrites the texts and marks from that state. Open and Close switch the panel
 * object, and its active flag is what IsOpen reports.
 */
#include "game/options/SettingsMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageSelector.h"
#include "game/localisation/LocalizationManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MainEventBus.h"

#include <algorithm>
#include <cmath>

namespace Vorlo::Options {

using Assets::Game::Scripts::Localization::AnimationSpeed;
using Assets::Game::Scripts::Localization::LocalizationManager;
using Assets::Game::Scripts::Localization::MotionLevel;
using Assets::Game::Scripts::Localization::PlayerOptions;
using Assets::Game::Scripts::Localization::UserSettings;

namespace {

std::string Localised(const char* key) {
    const LocalizationManager* localisation = LocalizationManager::GetInstance();
    // With no localisation manager the key itself is shown, so a row still has a readable text.
    return localisation ? localisation->GetTextFromCurrentLanguage(key) : std::string(key);
}

std::string OnOff(bool on) {
    return Localised(on ? "menu.on" : "menu.off");
}

// A level of `count` one step on or back, wrapping round.
int Wrapped(int value, int step, int count) {
    // In C++ the remainder keeps the sign of the left side: a step back from 0 with a count of 3
    // gives -1, and adding 3 before the second remainder makes it 2. The count must be above zero.
    return ((value + step) % count + count) % count;
}

} // namespace

void SettingsMenu::Validate(engine::Validation& v) const {
    v.Require(panel, "panel");
}

void SettingsMenu::OnCreate() {
    for (int i = 0; i < ROWS; ++i) {
        // A row without a button is left out, and its subscription stays empty.
        if (!buttons[std::size_t(i)]) continue;
        const Row row = Row(i);
        _clicks[std::size_t(i)] = buttons[std::size_t(i)]->onClick.Subscribe([this, row] {
            // The clicked row takes the focus first, so that keys and pad carry on from there. A
            // click can only step a value forward.
            Focus(row);
            if (row == Row::Back)
                Close();
            else
                Step(row, +1);
        });
    }
    _languageChanged = Root::MainEventBus::LanguageChanged.Subscribe([this] { Refresh(); });
    Refresh();
}

void SettingsMenu::OnDestroy() {
    // The click handlers hold this menu's pointer, so they are dropped before it goes away.
    for (engine::Subscription& click : _clicks)
        click.Reset();
    _languageChanged.Reset();
}

void SettingsMenu::Open() {
    panel->SetActive(true);
    // Each opening starts at the top row. Focus also refreshes, which picks up settings changed
    // elsewhere while the panel was hidden.
    Focus(Row::FourColour);
}

void SettingsMenu::Close() {
    // A second call does nothing, so Closed is raised once for each opening. The panel is hidden
    // before the event, so listeners already find it closed.
    if (!IsOpen()) return;
    panel->SetActive(false);
    Closed.Raise();
}

bool SettingsMenu::IsOpen() const {
    return panel && panel->ActiveSelf();
}

void SettingsMenu::Focus(Row row) {
    _focused = row;
    Refresh();
}

void SettingsMenu::Step(Row row, int step) {
    UserSettings& settings = UserSettings::Current();
    // The options are changed in a copy and stored in one go below; the rows with setters of their
    // own write straight to the settings.
    PlayerOptions o = settings.Options();
    switch (row) {
    case Row::FourColour:
        o.fourColourDeck = !o.fourColourDeck;
        break;
    case Row::HighContrast:
        o.highContrastCards = !o.highContrastCards;
        break;
    case Row::Motion:
        // The 3 is the number of levels and must grow with the enum; the cast back relies on
        // values running from 0 without gaps.
        o.motion = MotionLevel(Wrapped(int(o.motion), step, 3));
        break;
    case Row::Speed:
        o.speed = AnimationSpeed(Wrapped(int(o.speed), step, 3));
        break;
    case Row::UiScale: {
        // Both ends of the range count as steps, hence the + 1.
        const int steps =
            (PlayerOptions::UI_SCALE_MAX - PlayerOptions::UI_SCALE_MIN) / PlayerOptions::UI_SCALE_STEP + 1;
        // The percentage becomes an index from the minimum, so that wrapping leads from the
        // largest scale to the smallest and back.
        const int at = (o.uiScalePercent - PlayerOptions::UI_SCALE_MIN) / PlayerOptions::UI_SCALE_STEP;
        o.uiScalePercent = PlayerOptions::UI_SCALE_MIN + Wrapped(at, step, steps) * PlayerOptions::UI_SCALE_STEP;
        break;
    }
    case Row::Assist:
        o.playableAssist = !o.playableAssist;
        break;
    case Row::Refusals:
        o.explainRefusals = !o.explainRefusals;
        break;
    case Row::Opponent:
        settings.SetVeteranOn(!settings.VeteranOn());
        break;
    case Row::Hints:
        settings.SetHintOn(!settings.HintOn());
        break;
    case Row::Story:
        settings.SetStoryOn(!settings.StoryOn());
        break;
    case Row::Volume: {
        // Rounded, since a stored tenth times ten may fall just under the whole number and cutting
        // it off would lose a step.
        const int at = int(std::lround(settings.SoundVolume() * VOLUME_STEPS));
        // Silence counts too, so there are eleven positions: 0.3 steps on to 0.4, and full volume,
        // position 10, steps on to (10 + 1) % 11 = 0.
        settings.SetSoundVolume(float(Wrapped(at, step, VOLUME_STEPS + 1)) / VOLUME_STEPS);
        break;
    }
    case Row::Language:
        if (language) step > 0 ? language->LeftArrow() : language->RightArrow();
        break;
    case Row::Back:
    case Row::Count:
        break;
    }
    // Only a changed copy is stored, which spares a write when the row left the options alone.
    if (!(o == settings.Options())) settings.SetOptions(o);
    Refresh();
}

std::string SettingsMenu::ValueText(Row row) const {
    const UserSettings& settings = UserSettings::Current();
    const PlayerOptions& o = settings.Options();
    // Both tables are indexed by the enum's number, so their order must follow the enumerators,
    // and a new level needs a key here.
    static constexpr const char* MOTION[] = {"settings.motion.full", "settings.motion.reduced", "settings.motion.off"};
    static constexpr const char* SPEED[] = {"settings.speed.normal", "settings.speed.fast", "settings.speed.fastest"};
    switch (row) {
    case Row::FourColour:
        return OnOff(o.fourColourDeck);
    case Row::HighContrast:
        return OnOff(o.highContrastCards);
    case Row::Motion:
        return Localised(MOTION[int(o.motion)]);
    case Row::Speed:
        return Localised(SPEED[int(o.speed)]);
    case Row::UiScale:
        return std::to_string(o.uiScalePercent) + " %";
    case Row::Assist:
        return OnOff(o.playableAssist);
    case Row::Refusals:
        return OnOff(o.explainRefusals);
    case Row::Opponent:
        return Localised(settings.VeteranOn() ? "menu.opponent.veteran" : "menu.opponent.soldier");
    case Row::Hints:
        return OnOff(settings.HintOn());
    case Row::Story:
        return OnOff(settings.StoryOn());
    case Row::Volume:
        return std::to_string(int(std::lround(settings.SoundVolume() * 100.0f))) + " %";
    case Row::Language:
    case Row::Back:
    case Row::Count:
        break;
    }
    return "";
}

void SettingsMenu::Refresh() {
    for (int i = 0; i < ROWS; ++i) {
        // Rows built without a text or a mark are passed over.
        if (engine::ui::Text* value = values[std::size_t(i)]) value->SetText(ValueText(Row(i)));
        // Every mark is set on or off, which also clears the one on the row that just lost the
        // focus.
        if (engine::ui::Image* mark = focusMarks[std::size_t(i)]) mark->Object().SetActive(Row(i) == _focused);
    }
}

void SettingsMenu::OnUpdate() {
    // A closed menu must not react to keys meant for the rest of the scene.
    if (!IsOpen()) return;
    const engine::Input& input = GetEngine().GetInput();
    using engine::GamepadButton;
    using engine::Key;
    // The branches below form one chain, so a frame carries out at most one action and the earlier
    // branch wins. The focus wraps over all 13 rows: up from row 0 leads to row 12, Back.
    const int row = int(_focused);
    if (input.GetKeyDown(Key::UpArrow) || input.GetKeyDown(Key::W) || input.GetGamepadButtonDown(GamepadButton::DpadUp))
        Focus(Row(Wrapped(row, -1, ROWS)));
    else if (input.GetKeyDown(Key::DownArrow) || input.GetKeyDown(Key::S) ||
             input.GetGamepadButtonDown(GamepadButton::DpadDown))
        Focus(Row(Wrapped(row, +1, ROWS)));
    else if (input.GetKeyDown(Key::Escape) || input.GetGamepadButtonDown(GamepadButton::East))
        Close();
    else if (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space) ||
             input.GetGamepadButtonDown(GamepadButton::South))
        _focused == Row::Back ? Close() : Step(_focused, +1);
    // The language row's own selector reads the arrow keys; the d-pad steps whichever row has the focus.
    else if (input.GetGamepadButtonDown(GamepadButton::DpadRight) && _focused != Row::Back)
        Step(_focused, +1);
    else if (input.GetGamepadButtonDown(GamepadButton::DpadLeft) && _focused != Row::Back)
        Step(_focused, -1);
}

} // namespace Vorlo::Options
