#pragma once
// The pieces the main menu and the pause menu are both built of, so the two read as one game: the brass-
// framed button, the volume slider (a dark groove, a brass fill and a round knob, with its heading), and the
// lever that shows a setting as on or off between its two labels.
#include "engine/core/Math.h"

#include <string>

namespace engine {
class Scene;
class SceneObject;
class Transform;
} // namespace engine

namespace engine::ui {
class Button;
class Slider;
class Text;
} // namespace engine::ui

namespace content {

struct MenuWidgetLayout {
    static constexpr float BUTTON_WIDTH = 420.0f; // reference pixels
    static constexpr float BUTTON_HEIGHT = 68.0f;
    static constexpr int BUTTON_FONT = 32;
    static constexpr float SLIDER_WIDTH = 380.0f;
    static constexpr float SLIDER_HEIGHT = 36.0f; // the part that takes the pointer; the groove is thinner
    static constexpr float LEVER_WIDTH = 52.0f;   // the lever's box, which takes the pointer
    static constexpr float LEVER_HEIGHT = 70.0f;
    static constexpr float LEVER_LABEL_GAP = 92.0f; // from the lever's pivot to the middle of a label
};

// The menus' button (shell::AddButton) centred at `at` of `parent`, at the menus' size and font unless given.
engine::ui::Button* MakeMenuButton(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                                   const std::string& label, const char* key, engine::Vector2 at,
                                   engine::Vector2 size = {MenuWidgetLayout::BUTTON_WIDTH,
                                                           MenuWidgetLayout::BUTTON_HEIGHT},
                                   int fontSize = MenuWidgetLayout::BUTTON_FONT);

// The volume slider from 0 to 1 centred at `at`, with a "Volume" heading above it.
engine::ui::Slider* MakeVolumeSlider(engine::Scene& scene, engine::Transform& parent, engine::Vector2 at);

// A setting shown as a lever between "On" (left) and "Off" (right) under a heading; the lever leans
// towards the label of its value when turned by +30 (on) or -30 degrees (off) about its foot.
struct Lever {
    engine::SceneObject* lever{nullptr}; // turns about its foot; takes the pointer
    engine::ui::Text* on{nullptr};
    engine::ui::Text* off{nullptr};
};
Lever MakeLever(engine::Scene& scene, engine::Transform& parent, const std::string& name, const std::string& heading,
                const char* headingKey, engine::Vector2 at);

} // namespace content
