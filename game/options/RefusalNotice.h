#pragma once
// A short line near the table that says why a card the player dropped went back to the hand ("That card
// is lower: it does not beat it"), in the player's language, when the player has asked for it. It shows
// for HOLD real seconds and then fades over FADE; a new refusal replaces the line and starts again. With
// the option off it stays hidden and costs nothing: the table input raises the refusal, this only listens.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/shared/MoveRefusal.h"

namespace engine::ui {
class CanvasGroup;
class Text;
} // namespace engine::ui

namespace Vorlo::Options {

class RefusalNotice final : public engine::Component {
public:
    static constexpr float HOLD = 2.5f; // real seconds the line shows in full
    static constexpr float FADE = 0.8f; // and then fades out over

    // Set by the scene builder.
    engine::ui::CanvasGroup* group{nullptr}; // the line's plate; its alpha fades
    engine::ui::Text* line{nullptr};         // the explanation

    void Show(Root::Durak::MoveRefusal refusal); // as the refusal event does, whatever the option says
    [[nodiscard]] Root::Durak::MoveRefusal Shown() const { return _shown; } // None once faded out

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void WriteLine(); // the shown refusal's text in the current language

    Root::Durak::MoveRefusal _shown{Root::Durak::MoveRefusal::None};
    double _shownAt{0.0}; // real time of the last Show
    engine::Subscription _refused;
    engine::Subscription _languageChanged;
};

} // namespace Vorlo::Options
