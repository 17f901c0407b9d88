#pragma once
// The result screen's "review" button: the match just ended, round by round.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/screens/WinManager.h"

namespace Vorlo::Root::Durak {

class ReviewButton final : public engine::Component,
                           public engine::ui::IPointerClickHandler,
                           public engine::ui::IPointerEnterHandler {
public:
    WinManager* _winManager{nullptr}; // set by the scene builder

    void OnPointerClick(const engine::ui::PointerEventData&) override { _winManager->ReviewButtonPressed(); }
    void OnPointerEnter(const engine::ui::PointerEventData&) override {}
    void Validate(engine::Validation& v) const override { v.Require(_winManager, "_winManager"); }
};

} // namespace Vorlo::Root::Durak
