/*
 * Hides the print through its group's alpha while its box overlaps the panel's, both worked out
 * from the canvas size.
 */
#include "game/screens/ClearOfPanel.h"

#include "engine/ui/CanvasGroup.h"

namespace Vorlo {

void ClearOfPanel::Validate(engine::Validation& v) const {
    v.Require(canvas, "canvas");
    v.Require(group, "group");
}

void ClearOfPanel::OnUpdate() {
    const engine::Vector2 size = canvas->Size();
    const engine::ui::Rect mine = place.On(size), panel = panelPlace.On(size);
    // Touching edges count as apart.
    const bool apart = mine.max.x <= panel.min.x || panel.max.x <= mine.min.x || mine.max.y <= panel.min.y ||
                       panel.max.y <= mine.min.y;
    group->alpha = apart ? 1.0f : 0.0f;
}

} // namespace Vorlo
