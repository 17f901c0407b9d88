#pragma once
// A small badge that names one controller button as the connected pad prints it, beside an on-screen
// prompt that the button also answers (the cancel plate, the hint's "press any key"): "B" on an Xbox pad,
// a circle on a PlayStation pad, an arrow towards the button's place on any other pad. It shows only while
// a controller is connected and follows the pad in use as pads come and go; with a text to fade with, it
// takes that text's alpha, so it comes and goes with its prompt.
#include "engine/core/Component.h"
#include "engine/input/Input.h"

#include <string_view>

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

class GamepadGlyph final : public engine::Component {
public:
    // What the button is called on a pad of this kind ("" for no pad).
    [[nodiscard]] static std::string_view Label(engine::GamepadKind kind, engine::GamepadButton button);

    // Set by the scene builder.
    engine::GamepadButton button{engine::GamepadButton::East};
    engine::SceneObject* badge{nullptr}; // shown while a pad is connected
    engine::ui::Text* label{nullptr};    // the button's name
    engine::ui::Image* plate{nullptr};   // the badge's ground, faded with the label
    engine::ui::Text* fadeWith{nullptr}; // optional: the prompt whose alpha the badge takes
    float plateAlpha{0.85f};             // the plate's alpha when fully shown
    // Optional: a prompt worded for the mouse ("Right click: ...") and its wording for the pad, which the
    // badge names the button of; one or the other shows as a pad comes and goes.
    engine::SceneObject* mouseWording{nullptr};
    engine::SceneObject* padWording{nullptr};

protected:
    void OnUpdate() override;

private:
    engine::GamepadKind _shown{engine::GamepadKind::None};
    bool _applied{false}; // the badge was set up for _shown at least once
};
