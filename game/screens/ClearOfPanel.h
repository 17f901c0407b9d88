#pragma once
// Small print that gives way to a panel: while the player's interface size makes the panel's place reach
// over the print's, the print hides, and it shows again once there is room (the main menu's studio line
// under the menu's panel). The two places are the layout's, as the builder set them, so the panel sliding
// in or out does not change it; they are read every frame, so a change of the size or the window shows at
// once.
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
class CanvasGroup;
}

namespace Vorlo {

class ClearOfPanel final : public engine::Component {
public:
    // Set by the scene builder.
    const engine::ui::Canvas* canvas{nullptr}; // the canvas both lie on
    engine::ui::FitBox place;                  // the print's place on it
    engine::ui::FitBox panelPlace;             // the panel's place at rest
    engine::ui::CanvasGroup* group{nullptr};   // on the print: shown (alpha 1) or hidden (alpha 0)

    void Validate(engine::Validation& v) const override;

protected:
    void OnUpdate() override;
};

} // namespace Vorlo
