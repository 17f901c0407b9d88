/*
 * Picks the text for a controller button from the kind of pad connected and keeps a badge on
 * screen in step with it. Each update compares the current pad kind with the one last applied, and
 * only a change rewrites the label and switches the objects. The alpha, by contrast, is copied in
 * each update while a pad is connected, because the prompt it follows can fade at any time.
 */
#include "game/table/GamepadGlyph.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::GamepadButton;
using engine::GamepadKind;

// The lookup has two stages: a button that the pad's own switch does not name breaks out to the
// shared switch at the end. LeftShoulder on an Xbox pad takes the inner default and comes out as
// "LB"; a button unknown to both gives "?".
std::string_view GamepadGlyph::Label(GamepadKind kind, GamepadButton button) {
    switch (kind) {
    case GamepadKind::None:
        return "";
    case GamepadKind::Xbox:
        switch (button) {
        case GamepadButton::South:
            return "A";
        case GamepadButton::East:
            return "B";
        case GamepadButton::West:
            return "X";
        case GamepadButton::North:
            return "Y";
        case GamepadButton::Start:
            return "Menu";
        case GamepadButton::Back:
            return "View";
        default:
            break;
        }
        break;
    case GamepadKind::PlayStation:
        switch (button) {
        case GamepadButton::South:
            return "\u2715"; // cross
        case GamepadButton::East:
            return "\u25CB"; // circle
        case GamepadButton::West:
            return "\u25A1"; // square
        case GamepadButton::North:
            return "\u25B3"; // triangle
        case GamepadButton::Start:
            return "Options";
        case GamepadButton::Back:
            return "Share";
        default:
            break;
        }
        break;
    case GamepadKind::Generic:
        // Other pads print anything or nothing on their face buttons: name the place instead.
        switch (button) {
        case GamepadButton::South:
            return "\u2193";
        case GamepadButton::East:
            return "\u2192";
        case GamepadButton::West:
            return "\u2190";
        case GamepadButton::North:
            return "\u2191";
        case GamepadButton::Start:
            return "Start";
        case GamepadButton::Back:
            return "Select";
        default:
            break;
        }
        break;
    }
    switch (button) { // the rest are named alike on every pad
    case GamepadButton::LeftShoulder:
        return "LB";
    case GamepadButton::RightShoulder:
        return "RB";
    case GamepadButton::Guide:
        return "Home";
    default:
        return "?";
    }
}

void GamepadGlyph::OnUpdate() {
    const GamepadKind kind = GetEngine().GetInput().Gamepad().kind;
    // _shown starts as None, which equals the kind when no pad is connected. Without _applied, the
    // first update would then see no change and leave the badge and wordings as the scene set
    // them.
    if (!_applied || kind != _shown) {
        _applied = true;
        _shown = kind;
        if (label) label->SetText(std::string(Label(kind, button)));
        if (badge) badge->SetActive(kind != GamepadKind::None);
        if (mouseWording) mouseWording->SetActive(kind == GamepadKind::None);
        if (padWording) padWording->SetActive(kind != GamepadKind::None);
    }
    if (!fadeWith || kind == GamepadKind::None) return;
    const float alpha = fadeWith->color.a;
    if (label) label->color.a = alpha;
    // The plate keeps its share of the prompt's alpha: at 0.5 with the default plateAlpha it gets
    // 0.5 * 0.85 = 0.425.
    if (plate) plate->color.a = alpha * plateAlpha;
}
