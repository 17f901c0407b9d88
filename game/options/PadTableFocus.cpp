#include "game/options/PadTableFocus.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/match/TableSight.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchLayers.h"
#include "game/table/CardHandler.h"

#include <algorithm>

namespace Vorlo::Options {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Vector2;
using Root::Durak::CardHandler;
using Root::Durak::GameRules;

void PadTableFocus::Validate(engine::Validation& v) const {
    v.Require(dealer, "dealer");
}

int PadTableFocus::Step() const {
    const engine::Input& input = GetEngine().GetInput();
    const float stick = input.GetGamepadAxis(GamepadAxis::LeftX);
    int direction = 0;
    if (input.GetGamepadButton(GamepadButton::DpadRight) || stick > STICK_PUSH) direction = 1;
    if (input.GetGamepadButton(GamepadButton::DpadLeft) || stick < -STICK_PUSH) direction = -1;
    const double now = GetEngine().GetTime().UnscaledTime();
    if (direction == 0) {
        _heldDirection = 0;
        return 0;
    }
    if (direction != _heldDirection || now >= _nextStepAt) {
        _heldDirection = direction;
        _nextStepAt = now + REPEAT_TIME;
        return direction;
    }
    return 0;
}

void PadTableFocus::CollectTargets() {
    _targets.clear();
    if (_holding) {
        if (GameRules::PlayerAttack) {
            _targets.push_back({Kind::AttackDrop, nullptr});
        } else {
            for (CardHandler* attack : dealer->_gameTable->AttackingCards)
                if (attack->AttachedCard && !attack->AttachedCard->IsBeated)
                    _targets.push_back({Kind::CoverDrop, attack});
        }
        return;
    }
    // The hand from left to right as the player sees it, then the props.
    const Root::Durak::TableSight sight(GetEngine(), *dealer);
    std::vector<std::pair<float, CardHandler*>> hand;
    for (CardHandler* card : dealer->PlayerHandle.CardsInHand)
        if (const std::optional<Vector2> at = sight.OnScreen(card->GetTransform().Position()))
            hand.emplace_back(at->x, card);
    std::sort(hand.begin(), hand.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [x, card] : hand)
        _targets.push_back({Kind::HandCard, card});
    _targets.push_back({Kind::Knife, nullptr});
    if (pot) _targets.push_back({Kind::Pot, nullptr});
}

std::optional<Vector2> PadTableFocus::PointOf(const Target& target) const {
    const Root::Durak::TableSight sight(GetEngine(), *dealer);
    switch (target.kind) {
    case Kind::HandCard:
        return sight.PickPoint(*target.card);
    case Kind::Knife:
        return sight.KnifePoint();
    case Kind::Pot:
        return sight.PropPoint(pot, Root::Durak::MatchLayers::Medicaments(), true);
    case Kind::AttackDrop:
        return sight.AttackDropPoint();
    case Kind::CoverDrop:
        return sight.CoverDropPoint(*target.card);
    }
    return std::nullopt;
}

void PadTableFocus::Point(Vector2 at) {
    _fed = at;
    GetEngine().GetInput().FeedPointer(at);
}

void PadTableFocus::Button(bool down) {
    if (down == _buttonDown) return;
    _buttonDown = down;
    GetEngine().GetInput().FeedMouseButton(engine::MouseButton::Left, down);
}

void PadTableFocus::StartClick() {
    _clickPhase = ClickPhase::Aim;
    _aimFrames = 0;
}

void PadTableFocus::OnUpdate() {
    const engine::Input& input = GetEngine().GetInput();
    // The mouse moved (the pointer is not where the focus put it): the mouse has the pointer again.
    if (_active && input.PointerPosition() != _fed) {
        _active = false;
        _holding = false;
        _buttonDown = false;
        _clickPhase = ClickPhase::None;
    }
    const int step = Step();
    const bool a = input.GetGamepadButtonDown(GamepadButton::South);
    const bool b = input.GetGamepadButtonDown(GamepadButton::East);
    const bool knife = input.GetGamepadButtonDown(GamepadButton::RightShoulder);
    if (!_active && !(step || a || knife)) return;
    _active = true;

    // A click on a prop: the pointer rests on it until the raised hand card has come home (a click counts
    // only then), and at most AIM_FRAMES; then the button goes down for a frame and up.
    if (_clickPhase != ClickPhase::None) {
        if (_clickPhase == ClickPhase::Aim) {
            const bool ready = !dealer->IsCardsMoving() || ++_aimFrames > AIM_FRAMES;
            if (ready) {
                Button(true);
                _clickPhase = ClickPhase::Press;
            }
        } else {
            Button(false);
            _clickPhase = ClickPhase::None;
        }
        return;
    }
    // A card given back (B, a hit, the end of the turn) ends the hold.
    if (_holding && (b || !dealer->CardInHand)) {
        _holding = false;
        Button(false);
        _focus = _handFocus; // back on the card that went back
    }
    const bool mayAct = dealer->MayPlayerAct() && !dealer->IsGameEnded() && dealer->_gameTable;
    if (!mayAct) {
        Button(false);
        _holding = false;
        return;
    }
    CollectTargets();
    if (_targets.empty()) return;
    if (_focus < 0 || _focus >= int(_targets.size())) _focus = 0;
    _focus = std::clamp(_focus + step, 0, int(_targets.size()) - 1);
    const Target target = _targets[std::size_t(_focus)];

    if (knife) { // the right shoulder: the knife, from anywhere
        for (std::size_t i = 0; i < _targets.size(); ++i)
            if (_targets[i].kind == Kind::Knife) _focus = int(i);
        if (const std::optional<Vector2> at = PointOf({Kind::Knife, nullptr})) {
            Point(*at);
            StartClick();
        }
        return;
    }
    const std::optional<Vector2> at = PointOf(target);
    if (at) Point(*at);
    if (step) _liftWaits = false;
    if (!at || !(a || _liftWaits)) return;
    switch (target.kind) {
    case Kind::HandCard: // lift: the press picks the raised card up, once it has risen under the focus
        _liftWaits = dealer->SelectedCard() != target.card || target.card->IsSelectRunning();
        if (!_liftWaits) {
            Button(true);
            _holding = true;
            _handFocus = _focus;
            _focus = 0;
        }
        break;
    case Kind::AttackDrop:
    case Kind::CoverDrop: // lay: the release over the spot (a refused card comes back under the focus)
        Button(false);
        _holding = false;
        _focus = _handFocus;
        break;
    case Kind::Knife:
    case Kind::Pot:
        StartClick();
        break;
    }
}

} // namespace Vorlo::Options
