#pragma once
// The language selector's arrow that steps to the previous language, on its arrow's object.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/localisation/LanguageSelector.h"

namespace Vorlo {

class RightArrowBtn final : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    LanguageSelector* _selector{nullptr}; // set by the scene builder

    void OnPointerClick(const engine::ui::PointerEventData&) override { _selector->RightArrow(); }
    void Validate(engine::Validation& v) const override { v.Require(_selector, "_selector"); }
};

} // namespace Vorlo
