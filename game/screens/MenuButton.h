#pragma once
// The result screen's "back to the menu" button.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/screens/WinManager.h"

namespace Vorlo::Root::Durak {

class MenuButton final : public engine::Component,
                         public engine::ui::IPointerClickHandler,
                         public engine::ui::IPointerEnterHandler {
public:
    WinManager* _winManager{nullptr}; // set by the scene builder

    void OnPointerClick(const engine::ui::PointerEventData&) override { _winManager->MenuButtonPressed(); }
    void OnPointerEnter(const engine::ui::PointerEventData&) override {}
    void Validate(engine::Validation& v) const override { v.Require(_winManager, "_winManager"); }
};

} // namespace Vorlo::Root::Durak
