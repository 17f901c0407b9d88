#pragma once
// One box of the story intro: its text, and how long it stays before the next box unless a key shortens
// it. The intro marks the box while it is being read (IsAnimating): only then does a key hurry it.
#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace Vorlo::Assets::Game::Scripts::Durak {

class Dialog final : public engine::Component {
public:
    engine::ui::Text* text{nullptr}; // set by the scene builder: the box's text
    float Delay{4.0f};               // real seconds the box is read before the next one comes
    bool IsAnimating{false};         // the box is being read; set and cleared by the intro

    void Validate(engine::Validation& v) const override { v.Require(text, "text"); }
};

} // namespace Vorlo::Assets::Game::Scripts::Durak
