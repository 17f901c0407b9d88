#include "game/input/PadTableFocus.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/match/TableSight.h"
#include "game/props/OutlineGameObject.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/CardHandler.h"

#include <algorithm>

namespace Vorlo::Pad {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Vector2;
using Game::Scripts::Durak::OutlineGameObject;
using Root::Durak::CardHandler;
using Root::Durak::GameRules;
using Root::Durak::PlayerConfig;

void PadTableFocus::Validate(engine::Validation& v) const {
    v.Require(dealer, "dealer");
}

std::optional<PadTableFocus::Target> PadTableFocus::Focused() const {
    if (_focus < 0 || _focus >= int(_targets.size())) return std::nullopt;
    return _targets[std::size_t(_focus)];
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

void PadTableFocus::AddProp(Kind kind) {
    const Target prop{kind, nullptr};
    if (PointOf(prop)) _targets.push_back(prop);
}

void PadTableFocus::CollectTargets(bool mayAct, bool mayUseProps) {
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
    // The hand from left to right as the player sees it, then the knife, then the props that a click would
    // reach from where the view stands now (the lamp only once the view has been turned up to it).
    // A defence that has covered every attack hands the turn on by itself, but only once no hand card is
    // raised: the hand is no target then, so that the focus raises none.
    const Root::Durak::GameTable& table = *dealer->_gameTable;
    const bool handingOn = !GameRules::PlayerAttack && !table.CardsOnTable.empty() && table.IsAllCardsBeated();
    if (mayAct && !handingOn) {
        const Root::Durak::TableSight sight(GetEngine(), *dealer);
        std::vector<std::pair<float, CardHandler*>> hand;
        for (CardHandler* card : dealer->PlayerHandle.CardsInHand)
            if (const std::optional<Vector2> at = sight.OnScreen(card->GetTransform().Position()))
                hand.emplace_back(at->x, card);
        std::sort(hand.begin(), hand.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [x, card] : hand)
            _targets.push_back({Kind::HandCard, card});
    }
    if (mayAct) AddProp(Kind::Knife);
    if (mayUseProps) {
        if (pot) AddProp(Kind::Pot);
        if (lamp) AddProp(Kind::Lamp);
    }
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
    case Kind::Lamp:
        return sight.PropPoint(lamp, Root::Durak::MatchLayers::Lamp(), true);
    case Kind::AttackDrop:
        return sight.AttackDropPoint();
    case Kind::CoverDrop:
        return sight.CoverDropPoint(*target.card);
    }
    return std::nullopt;
}

OutlineGameObject* PadTableFocus::OutlineOf(const Target& target) const {
    const engine::SceneObject* prop = target.kind == Kind::Knife  ? dealer->KnifeObject
                                      : target.kind == Kind::Pot  ? pot
                                      : target.kind == Kind::Lamp ? lamp
                                                                  : nullptr;
    return prop ? prop->GetComponent<OutlineGameObject>() : nullptr;
}

void PadTableFocus::Outline(OutlineGameObject* prop) {
    if (_outlined.Get() != prop) {
        if (OutlineGameObject* last = _outlined.Get()) last->HideOutline();
        _outlined = prop;
    }
    if (prop) prop->ShowOutline(); // again each frame: the release of a click takes the press's outline away
}

void PadTableFocus::Rest() {
    _focus = -1;
    Outline(nullptr);
    // Off the hand and the props: a card under a resting pointer would stay raised.
    const Vector2 size = GetEngine().ScreenSize();
    Point({size.x * 0.5f, size.y * REST_HEIGHT});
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

void PadTableFocus::StartClick(Kind prop) {
    _clickPhase = ClickPhase::Aim;
    _clickKind = prop;
    _aimFrames = 0;
}

void PadTableFocus::LetGo() {
    Button(false);
    _holding = false;
    _liftWaits = false;
    _clickPhase = ClickPhase::None;
    Outline(nullptr);
}

void PadTableFocus::OnDeactivate() {
    if (_active) LetGo();
    _active = false;
}

void PadTableFocus::OnUpdate() {
    const engine::Input& input = GetEngine().GetInput();
    // The mouse moved (the pointer is not where the focus put it): the mouse has the pointer again.
    if (_active && input.PointerPosition() != _fed) {
        _buttonDown = false; // the mouse's own button is the mouse's
        LetGo();
        _active = false;
    }
    const int step = Step();
    bool a = input.GetGamepadButtonDown(GamepadButton::South);
    const bool b = input.GetGamepadButtonDown(GamepadButton::East);
    bool knife = input.GetGamepadButtonDown(GamepadButton::RightShoulder);

    // Over the pause menu or a hint the pad is theirs: the table's focus neither points nor presses.
    const bool ended =
        dealer->IsGameEnded() || !dealer->_gameTable || PlayerConfig::GamePaused || PlayerConfig::HintShows;
    const bool mayAct = !ended && dealer->MayPlayerAct();
    // The props answer a mouse's click whenever clicks are not blocked, the soldier's turn included.
    const bool mayUseProps = !ended && !PlayerConfig::BlockInteraction && !PlayerConfig::ArtilleryShock;
    const bool blocked = !mayAct && !mayUseProps;
    // The A that moved a hint on (or any press in the frame control came back) is the hint's, not the table's.
    if (_blockedLast) a = knife = false;
    _blockedLast = blocked;
    if (!_active && !(step || a || knife)) return;
    _active = true;

    // A click on a prop: the pointer rests on it (the knife's until the raised hand card has come home, as
    // a knife click counts only then, and at most AIM_FRAMES); then the button goes down for a frame and up.
    if (_clickPhase != ClickPhase::None) {
        if (_clickPhase == ClickPhase::Aim) {
            const bool ready = _clickKind != Kind::Knife || !dealer->IsCardsMoving() || ++_aimFrames > AIM_FRAMES;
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
    if (_holding && (b || !dealer->CardInHand || !mayAct)) {
        _holding = false;
        Button(false);
        _refocusHand = true; // back on the card that went back
    }
    if (!mayAct) Button(false);
    if (blocked) {
        Outline(nullptr);
        return;
    }
    CollectTargets(mayAct, mayUseProps);
    if (knife && mayAct) { // the right shoulder: the knife, from anywhere
        const Target blade{Kind::Knife, nullptr};
        if (const std::optional<Vector2> at = PointOf(blade)) {
            for (std::size_t i = 0; i < _targets.size(); ++i)
                if (_targets[i] == blade) _focus = int(i);
            _focusedLast = blade;
            Point(*at);
            Outline(OutlineOf(blade));
            StartClick(Kind::Knife);
        }
        return;
    }
    // The focus stays on what it stood on while the targets come and go (a card dealt, the view turned); on
    // something that has gone from the targets it waits, shown nowhere, until it is back or a press moves it.
    if (_refocusHand) { // after a card was laid or put back: the hand's card at the place the lifted one had
        int hand = 0;
        while (hand < int(_targets.size()) && _targets[std::size_t(hand)].kind == Kind::HandCard)
            ++hand;
        if (hand > 0) {
            _focusedLast = _targets[std::size_t(std::min(_handFocus, hand - 1))];
            _refocusHand = false;
        } else if (!step && !a) { // the soldier's turn: the focus comes back to the hand with the player's
            Rest();
            return;
        }
    }
    int focus = -1;
    if (_focusedLast)
        for (std::size_t i = 0; i < _targets.size(); ++i)
            if (_targets[i] == *_focusedLast) focus = int(i);
    if (_targets.empty() || (focus < 0 && _focusedLast && !step && !a)) {
        Rest();
        return;
    }
    if (focus < 0) { // woken, or its target gone: the nearest place, and a press only wakes it
        focus = std::clamp(_focus < 0 ? 0 : _focus, 0, int(_targets.size()) - 1);
        if (_focusedLast) a = false;
    }
    _focus = std::clamp(focus + step, 0, int(_targets.size()) - 1);
    _focusedLast = _targets[std::size_t(_focus)];
    const Target target = *_focusedLast;
    const std::optional<Vector2> at = PointOf(target);
    if (at) Point(*at);
    Outline(OutlineOf(target));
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
            _focusedLast.reset();
        }
        break;
    case Kind::AttackDrop:
    case Kind::CoverDrop: // lay: the release over the spot (a refused card comes back under the focus)
        Button(false);
        _holding = false;
        _refocusHand = true;
        break;
    case Kind::Knife:
    case Kind::Pot:
    case Kind::Lamp:
        StartClick(target.kind);
        break;
    }
}

} // namespace Vorlo::Pad
