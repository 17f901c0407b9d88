// The bot's play through the controller alone: what it chooses is what it chooses with the mouse
// (TablePlayer::ChooseAttack, ChooseDefence); how it plays it is a person's thumb on the pad, reading where
// the table's controller focus stands (PadTableFocus) and stepping it with the d-pad.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/autoplay/TablePlayer.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/options/PadTableFocus.h"
#include "game/shared/GameRules.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/CardHandler.h"

namespace Vorlo::Bot {

using engine::GamepadButton;
using Options::PadTableFocus;
using Root::Durak::GameRules;
using Root::Durak::GameTable;

namespace {
constexpr int PAD_DROP_SETTLE = 6;    // frames the held card takes to follow the focus before A lays it
constexpr int PAD_MOVE_TIMEOUT = 240; // frames a move may take before it is given up
} // namespace

void TablePlayer::PadTap(GamepadButton button) {
    _engine.GetInput().FeedGamepadButton(button, true);
    _padDown = button;
}

void TablePlayer::PadGoTo(int target, int focus) {
    PadTap(focus < target ? GamepadButton::DpadRight : GamepadButton::DpadLeft);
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
    _phase = Phase::Idle;
    _wait = _random.Next(THINK_FRAMES_MIN, THINK_FRAMES_MAX + 1);
    ++_givenUp;
}

void TablePlayer::PadAfterFrame() {
    // A tap is the button down for one frame; nothing else is pressed in that frame.
    if (_padDown) {
        _engine.GetInput().FeedGamepadButton(*_padDown, false);
        _padDown.reset();
        return;
    }
    if (!_padFocus) return;
    if (_dealer.IsGameEnded()) {
        _phase = Phase::Idle;
        return;
    }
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
        _frames = 0;
        _target = nullptr;
        _card = attacking ? ChooseAttack() : ChooseDefence(_target);
        if (_card)
            _phase = Phase::Hover;
        else if (!tableEmpty)
            _phase = Phase::KnifeAim;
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
    default:
        _phase = Phase::Idle;
        return;
    }
}

} // namespace Vorlo::Bot
