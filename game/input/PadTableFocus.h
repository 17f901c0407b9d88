#pragma once
// Play at the table with a game controller. A focus moves with the d-pad (or the left stick) along the
// hand's cards and on to the knife, the pot and the lamp (the lamp hangs over the table: it joins the
// focus once the right stick has turned the view up to it); A lifts the focused card, the focus then moves
// over where it may go (the table's middle to attack, each open attack card to cover) and A lays it there;
// on a prop A clicks it; B puts a lifted card back; the right shoulder ends the turn with the knife. The
// camera stays on the right stick and the zoom on the trigger, as the named actions bind them.
//
// The focus points the pointer where a person would (TableSight) and presses the left button for A, so
// the table input and the props take a controller's move exactly as a mouse's: the same rules, the same
// refusals, the same timing. The controller takes the pointer from the first pad press on and gives it back
// as soon as the mouse moves; while it has it, a card under the focus is raised as the hover raises it, and
// a focused prop shows the outline a press on it shows. The props answer whenever a mouse's click would
// (the soldier's turn too); the cards and the knife only while the player may act.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <optional>
#include <vector>

namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Root::Durak {
class CardHandler;
}

namespace Vorlo::Game::Scripts::Durak {
class OutlineGameObject;
}

namespace Vorlo::Pad {

class PadTableFocus final : public engine::Component {
public:
    static constexpr float STICK_PUSH = 0.6f;   // the left stick steps the focus past this
    static constexpr float REPEAT_TIME = 0.28f; // real seconds between steps while the stick or d-pad is held
    static constexpr int AIM_FRAMES = 40;       // a knife's click waits at most this long for the hand to settle
    static constexpr float REST_HEIGHT = 0.93f; // of the screen's height: where the pointer rests on no target

    enum class Kind { HandCard, Knife, Pot, Lamp, AttackDrop, CoverDrop };
    struct Target {
        Kind kind;
        Root::Durak::CardHandler* card; // the hand card, or the attack card to cover; null otherwise
        bool operator==(const Target&) const = default;
    };

    // Set by the scene builder.
    CardDealerManager* dealer{nullptr};
    engine::SceneObject* pot{nullptr};  // the medicaments (null: not a target)
    engine::SceneObject* lamp{nullptr}; // the electric lamp over the table (null: not a target)

    [[nodiscard]] bool HasPointer() const { return _active; }                       // the controller points now
    [[nodiscard]] const std::vector<Target>& Targets() const { return _targets; }   // in focus order, this frame
    [[nodiscard]] int FocusIndex() const { return _focus; }                         // into Targets, -1: none
    [[nodiscard]] std::optional<Target> Focused() const;                            // the target under the focus
    [[nodiscard]] bool Holding() const { return _holding; }                         // A has lifted a card
    [[nodiscard]] bool Clicking() const { return _clickPhase != ClickPhase::None; } // a prop's click runs

    void Validate(engine::Validation& v) const override;

protected:
    void OnUpdate() override;
    void OnDeactivate() override;

private:
    void CollectTargets(bool mayAct, bool mayUseProps);
    void AddProp(Kind kind);
    [[nodiscard]] std::optional<engine::Vector2> PointOf(const Target& target) const;
    [[nodiscard]] Game::Scripts::Durak::OutlineGameObject* OutlineOf(const Target& target) const;
    [[nodiscard]] int Step() const; // -1, 0 or +1 from the d-pad and the stick, with repeat
    void Point(engine::Vector2 at);
    void Rest(); // no target under the focus now: the pointer rests above the table, on nothing
    void Button(bool down);
    void StartClick(Kind prop);                                  // the knife, the pot or the lamp under the pointer
    void Outline(Game::Scripts::Durak::OutlineGameObject* prop); // the focused prop's outline, the last one's off
    void LetGo(); // the mouse has the pointer again, or nothing may be done: nothing stays pressed or lit

    std::vector<Target> _targets;
    int _focus{-1};
    std::optional<Target> _focusedLast; // what the focus stood on last frame, kept as the targets change
    int _handFocus{0};                  // the focus the lifted card had in the hand
    bool _refocusHand{false};           // a card was laid or put back: the focus goes back to the hand
    bool _active{false};
    bool _holding{false};
    bool _buttonDown{false};
    bool _liftWaits{false};  // A came while the focused card was still rising: it lifts once risen
    bool _blockedLast{true}; // nothing could be done last frame: an A now is the one that gave control back
    enum class ClickPhase { None, Aim, Press };
    ClickPhase _clickPhase{ClickPhase::None}; // a click on the knife or a prop in progress
    Kind _clickKind{Kind::Knife};
    int _aimFrames{0};
    engine::Handle<Game::Scripts::Durak::OutlineGameObject> _outlined; // the prop whose outline the focus shows
    engine::Vector2 _fed{-1.0f, -1.0f};                                // the pointer it put last
    mutable double _nextStepAt{0.0};                                   // real time the held direction steps again
    mutable int _heldDirection{0};
};

} // namespace Vorlo::Pad
