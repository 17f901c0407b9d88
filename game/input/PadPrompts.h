#pragma once
// Which pad button does what at the table, where it acts: the right shoulder's badge stands by the knife
// while a press would end the turn, and A's badge by whatever the pad's focus stands on (the raised card,
// the spot a lifted card would be laid on, a prop), while the controller has the pointer; beside the knife's
// badge a note says what the knife would do (hand the attack to the soldier, send the round to the pile,
// take the cards), in the indicator's own words. Each badge is a
// GamepadGlyph, so it names the button as the connected pad prints it and shows only with a pad connected;
// this component only places them and says when they apply.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Canvas;
class RectTransform;
class Text;
} // namespace engine::ui

namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Pad {

class PadTableFocus;

class PadPrompts final : public engine::Component {
public:
    // Set by the scene builder.
    CardDealerManager* dealer{nullptr};
    PadTableFocus* focus{nullptr};
    engine::ui::Canvas* canvas{nullptr};             // the badges' canvas (its scale turns pixels into its units)
    engine::ui::RectTransform* knifeBadge{nullptr};  // the right shoulder's glyph, anchored at the bottom left
    engine::ui::RectTransform* actionBadge{nullptr}; // A's glyph, likewise
    engine::ui::Text* knifeText{nullptr};            // beside the knife's glyph: what the knife does (optional)
    engine::Vector2 offset{0.0f, 96.0f};             // reference pixels from the spot to the badge's middle

    [[nodiscard]] bool KnifeShown() const;  // the knife's badge stands by the knife this frame
    [[nodiscard]] bool ActionShown() const; // A's badge stands by the focus this frame

    void Validate(engine::Validation& v) const override;

protected:
    void OnUpdate() override;

private:
    void Place(engine::ui::RectTransform& badge, bool show, engine::Vector2 at);
};

} // namespace Vorlo::Pad
