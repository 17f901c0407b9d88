#pragma once
// The small "press any key" line of the hint panel. It shows once a key press would move on (the hint has
// been typed out and shown long enough) and pulses gently while it waits, so a player new to the game
// knows what the hint is waiting for; it is gone while a text types and when no hint shows.
#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace Vorlo {

class HintManager;

class HintContinuePrompt final : public engine::Component {
public:
    static constexpr float FADE_SPEED = 4.0f;  // alpha per real second towards shown or hidden
    static constexpr float PULSE = 0.3f;       // the share of its alpha the waiting prompt pulses by
    static constexpr float PULSE_SPEED = 3.0f; // radians per real second

    // Set by the scene builder.
    HintManager* _hintManager{nullptr};
    engine::ui::Text* _text{nullptr}; // faded by its colour's alpha

    [[nodiscard]] bool Shown() const { return _shown > 0.0f; }

    void Validate(engine::Validation& v) const override;

protected:
    void OnUpdate() override;

private:
    float _shown{0.0f}; // 0 hidden .. 1 shown
    float _pulse{0.0f}; // running time of the pulse
};

} // namespace Vorlo
