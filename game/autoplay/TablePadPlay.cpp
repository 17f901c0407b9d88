// The bot's play through the controller alone: what it chooses is what it chooses with the mouse
// (TablePlayer::ChooseAttack, ChooseDefence); how it plays it is a person's thumbs on the pad, reading where
// the table's controller focus stands (PadTableFocus) and stepping it with the d-pad; the right stick turns
// the view up to the lamp and back, and the hints are moved on with A.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "game/autoplay/TablePlayer.h"
#include "game/camera/CameraController.h"
#include "game/input/PadTableFocus.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/shared/GameRules.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/CardHandler.h"

#include <algorithm>
#include <cmath>

namespace Vorlo::Bot {

using engine::GamepadButton;
using Pad::PadTableFocus;
using Root::Durak::GameRules;
using Root::Durak::GameTable;
using Root::Durak::PlayerConfig;

namespace {
constexpr int PAD_DROP_SETTLE = 6;      // frames the held card takes to follow the focus before A lays it
constexpr int PAD_MOVE_TIMEOUT = 240;   // frames a move may take before it is given up
constexpr float PAD_LOOK_CLOSE = 0.05f; // degrees between the look-around and where the stick turns it
} // namespace

void TablePlayer::ReleaseTap() {
    if (!_padDown) return;
    _engine.GetInput().FeedGamepadButton(*_padDown, false);
    _padDown.reset();
}

void TablePlayer::Stick(float value) {
    if (value == _stick) return;
    _stick = value;
    _engine.GetInput().FeedGamepadAxis(engine::GamepadAxis::RightY, value);
}

bool TablePlayer::PadTurnView() {
    // Without camera control the view turns back by itself, and the look-around reads nothing.
    if (!_view || !_view->HasCameraControl()) {
        Stick(0.0f);
        return false;
    }
    // The look-around takes the stick's reading past the dead zone, times the sensitivity, off the wanted
    // pitch each frame: the push that brings it to the target, as a thumb would ease off near it.
    const float need = _view->LookWanted().y - _lookTarget.y;
    if (std::abs(need) < PAD_LOOK_CLOSE) {
        const bool pushed = _stick != 0.0f;
        Stick(0.0f);
        return pushed;
    }
    const float reading = std::clamp(need / std::max(_view->cameraSensitivity, 1e-3f), -1.0f, 1.0f);
    constexpr float DEAD = engine::InputBinding::STICK_DEADZONE;
    Stick(std::copysign(DEAD + std::abs(reading) * (1.0f - DEAD), reading));
    return true;
}

void TablePlayer::PadTap(GamepadButton button) {
    _engine.GetInput().FeedGamepadButton(button, true);
    _padDown = button;
}

void TablePlayer::PadGoTo(int target, int focus) {
    PadTap(focus < target ? GamepadButton::DpadRight : GamepadButton::DpadLeft);
}

int TablePlayer::PadPropTarget(bool lamp) const {
    const PadTableFocus::Kind kind = lamp ? PadTableFocus::Kind::Lamp : PadTableFocus::Kind::Pot;
    const std::vector<PadTableFocus::Target>& targets = _padFocus->Targets();
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].kind == kind) return int(i);
    return -1;
}

int TablePlayer::PadTargetOf(const CardHandler* card, bool drop) const {
    const std::vector<PadTableFocus::Target>& targets = _padFocus->Targets();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const PadTableFocus::Kind kind = targets[i].kind;
        if (!drop && kind == PadTableFocus::Kind::HandCard && targets[i].card == card) return int(i);
        if (drop && kind == PadTableFocus::Kind::AttackDrop) return int(i);
        if (drop && kind == PadTableFocus::Kind::CoverDrop && targets[i].card == card) return int(i);
    }
    return -1;
}

void TablePlayer::PadGiveUp() {
    if (_dealer.CardInHand) PadTap(GamepadButton::East); // B puts the lifted card back
    _lookTarget = {0.0f, 0.0f};
    _phase = Phase::Idle;
    _wait = _random.Next(THINK_FRAMES_MIN, THINK_FRAMES_MAX + 1);
    ++_givenUp;
}

void TablePlayer::PadAfterFrame() {
    // A tap is the button down for one frame; nothing else is pressed in that frame.
    if (_padDown) {
        ReleaseTap();
        return;
    }
    if (!_padFocus) return;
    _hints.pad = true;
    if (_dealer.IsGameEnded()) {
        Stick(0.0f);
        _phase = Phase::Idle;
        return;
    }
    // A hint holds the game until it has been read and A pressed.
    if (PlayerConfig::HintShows) {
        if (_phase != Phase::Idle) PadGiveUp();
        Stick(0.0f);
        _hints.AfterFrame();
        return;
    }
    _hints.LetGo();
    if (PadTurnView()) return; // the thumb is on the stick this frame
    if (!CanAct()) {
        if (_phase != Phase::Idle) PadGiveUp();
        return;
    }
    const int focus = _padFocus->FocusIndex();
    switch (_phase) {
    case Phase::Idle: {
        if (_wait > 0) {
            --_wait;
            return;
        }
        if (!ViewSteady()) return;
        const GameTable& table = *_dealer._gameTable;
        const bool attacking = GameRules::PlayerAttack;
        const bool tableEmpty = table.CardsOnTable.empty();
        if (!attacking && !tableEmpty && table.IsAllCardsBeated()) return; // covered: the opponent goes on
        ChooseAction(attacking, tableEmpty); // what the mouse would do next, played with the pad
        return;
    }
    case Phase::Hover: { // the focus to the card, then A (the focus lifts it once it has risen)
        if (!InHand(_card) || _frames > PAD_MOVE_TIMEOUT) {
            PadGiveUp();
            return;
        }
        if (_dealer.CardInHand == _card) {
            _phase = Phase::Drag;
            _frames = 0;
            return;
        }
        const int want = PadTargetOf(_card, false);
        if (want < 0) { // the focus has not woken yet (a first press does), or the card is not on the screen yet
            if (!_padFocus->HasPointer()) PadTap(GamepadButton::DpadRight);
            return;
        }
        if (!_padFocus->HasPointer() || focus != want) {
            PadGoTo(want, _padFocus->HasPointer() ? focus : -1);
            return;
        }
        if (_dealer.SelectedCard() == _card && !_card->IsSelectRunning()) PadTap(GamepadButton::South);
        return;
    }
    case Phase::Drag: { // the focus to where the card goes, a moment for it to follow, then A
        if (_dealer.CardInHand != _card || _frames > PAD_MOVE_TIMEOUT) {
            if (_dealer.CardInHand == _card)
                PadGiveUp();
            else
                _phase = Phase::Idle;
            return;
        }
        const int want = PadTargetOf(GameRules::PlayerAttack ? nullptr : _target, true);
        if (want < 0) {
            PadGiveUp();
            return;
        }
        if (focus != want) {
            PadGoTo(want, focus);
            _frames = 0;
            return;
        }
        if (_frames < PAD_DROP_SETTLE) return;
        PadTap(GamepadButton::South);
        _phase = Phase::Release;
        _frames = 0;
        return;
    }
    case Phase::Release:
        if (_dealer.CardInHand == _card && _frames < PICK_TIMEOUT) return; // the release is read next frame
        if (!InHand(_card)) ++_moves; // laid; a refused card comes back under the focus
        _phase = Phase::Idle;
        _wait = _random.Next(THINK_FRAMES_MIN, THINK_FRAMES_MAX + 1);
        return;
    case Phase::KnifeAim: // the right shoulder; the focus waits for the hand to settle before the click
        if (_dealer._gameTable->CardsOnTable.empty()) {
            _phase = Phase::Idle;
            return;
        }
        PadTap(GamepadButton::RightShoulder);
        ++_knifeClicks;
        _phase = Phase::KnifeClick;
        _frames = 0;
        return;
    case Phase::KnifeClick:
        if (_frames < PadTableFocus::AIM_FRAMES + 4) return; // the click runs its course
        _phase = Phase::Idle;
        _wait = _random.Next(THINK_FRAMES_MIN, THINK_FRAMES_MAX + 1);
        return;
    case Phase::LookUp: // PadTurnView has brought the look-around up; the view follows it smoothly
        if (_view && glm::length(_view->LookShown() - _view->LookWanted()) < LOOK_SETTLED) {
            _phase = Phase::LampAim;
            _frames = 0;
        } else if (_frames > LOOK_TIMEOUT) {
            PadGiveUp();
        }
        return;
    case Phase::PotAim:
    case Phase::LampAim: { // the focus to the prop, then A
        const bool lamp = _phase == Phase::LampAim;
        const int want = PadPropTarget(lamp);
        if (_frames > PAD_MOVE_TIMEOUT) {
            PadGiveUp();
        } else if (want < 0) { // not in view (yet), or the focus has not woken
            if (!_padFocus->HasPointer()) PadTap(GamepadButton::DpadRight);
        } else if (!_padFocus->HasPointer() || focus != want) {
            PadGoTo(want, _padFocus->HasPointer() ? focus : -1);
        } else {
            PadTap(GamepadButton::South);
            _phase = lamp ? Phase::LampClick : Phase::PotClick;
            _frames = 0;
        }
        return;
    }
    case Phase::PotClick:
    case Phase::LampClick:
        if (_padFocus->Clicking() || _frames < 3) return; // the click runs its course
        PropClicked();
        return;
    default:
        _phase = Phase::Idle;
        return;
    }
}

} // namespace Vorlo::Bot
