#pragma once
// The language selector as a menu shows it: the current language's own name between two arrows, the one
// on the left stepping back and the one on the right stepping on, both brightening under the pointer, the
// one at the end of the list faded. Placed by a menu at a point of its panel; the keys A / D and the arrow
// keys step it too (LanguageSelector.h).
#include "engine/core/Math.h"

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace Vorlo {
class LanguageSelector;
}

namespace content {

struct LanguageSelectorLayout {
    static constexpr const char* ROOT = "LanguageSelector";
    static constexpr const char* NEXT_ARROW = "NextLanguage";         // right of the name: LeftArrowBtn
    static constexpr const char* PREVIOUS_ARROW = "PreviousLanguage"; // left of the name: RightArrowBtn
    static constexpr float NAME_WIDTH = 300.0f;                       // reference pixels
    static constexpr float HEIGHT = 56.0f;
    static constexpr float ARROW_SIZE = 44.0f;
    static constexpr float ARROW_GAP = 18.0f; // between the name's box and an arrow
    static constexpr int NAME_SIZE = 32;
};

// The selector centred at `position` of `parent` (a rect element); the language data is the run's table.
Vorlo::LanguageSelector* BuildLanguageSelector(engine::Scene& scene, engine::Transform& parent,
                                               engine::Vector2 position);

} // namespace content
