#include "game/autoplay/TablePlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/camera/CameraController.h"
#include "game/input/PadTableFocus.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/props/Lamp.h"
#include "game/props/Meds.h"
#include "game/shared/GameRules.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/CardHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

namespace Vorlo::Bot {

using namespace Root::Durak;
using engine::Vector2;
using engine::Vector3;

namespace {

// Where on a card the pointer may rest, as fractions of its half width and half height. The middle is
// tried first; in a fan the next card covers part of each card, so some of these points lie on another.
constexpr float REST_HEIGHT = 0.93f; // of the screen's height: the rest point looks over the table

std::vector<CardHandler*> ByValue(const std::vector<CardHandler*>& cards) {
    std::vector<CardHandler*> sorted = cards;
    std::stable_sort(sorted.begin(), sorted.end(), [](const CardHandler* a, const CardHandler* b) {
        return a->AttachedCard->GetCardValue() < b->AttachedCard->GetCardValue();
    });
    return sorted;
}

const char* PhaseName(int phase) {
    static constexpr const char* NAMES[] = {"idle",        "hover",   "press",    "drag",       "release", "knife aim",
                                            "knife click", "look up", "lamp aim", "lamp click", "pot aim", "pot click"};
    return NAMES[phase];
}

} // namespace

TablePlayer::TablePlayer(engine::Engine& engine, CardDealerManager& dealer, std::uint64_t seed)
    : _engine(engine), _dealer(dealer), _sight(engine, dealer), _random(seed), _hints(engine) {
    if (dealer._camera) _view = dealer._camera->Object().GetComponentInParent<CameraController>();
    const engine::Scene& scene = dealer.Object().GetScene();
    if (const auto* lamp = scene.FindFirst<Lamp>(true)) _lamp = &lamp->Object();
    if (const auto* pot = scene.FindFirst<Meds>(true)) _pot = &pot->Object();
    _padFocus = scene.FindFirst<Pad::PadTableFocus>(true);
}

bool TablePlayer::CanAct() const {
    return _dealer.MayPlayerAct() && !_dealer.IsGameEnded() && !PlayerConfig::BlockPlayer &&
           !PlayerConfig::GamePaused && !PlayerConfig::HintShows;
}

bool TablePlayer::ButtonHeld() const {
    return _engine.GetInput().GetMouseButton(engine::MouseButton::Left);
}

void TablePlayer::Point(Vector2 at) {
    _pointer = at;
    _engine.GetInput().FeedPointer(at);
}

void TablePlayer::Button(bool down) {
    _engine.GetInput().FeedMouseButton(engine::MouseButton::Left, down);
}

bool TablePlayer::InHand(const CardHandler* card) const {
    const auto& hand = _dealer.PlayerHandle.CardsInHand;
    return card && std::find(hand.begin(), hand.end(), card) != hand.end();
}

void TablePlayer::AfterFrame() {
    if (pad) {
        ++_frames;
        PadAfterFrame();
        return;
    }
    engine::Input& input = _engine.GetInput();
    if (_cancelDown) {
        input.FeedMouseButton(engine::MouseButton::Right, false);
        _cancelDown = false;
    }
    if (_dealer.IsGameEnded()) {
        if (ButtonHeld()) Button(false);
        _phase = Phase::Idle;
        return;
    }
    // A hint holds the game until it has been read and a key pressed.
    if (PlayerConfig::HintShows) {
        if (_phase != Phase::Idle) GiveUp();
        _hints.AfterFrame();
        return;
    }
    _hints.LetGo();
    ++_frames;
    if (TurnView()) return; // the middle button and the pointer are the look-around's for this frame
    if (!CanAct()) {
        if (_phase != Phase::Idle) {
            GiveUp();
        } else {
            if (ButtonHeld()) Button(false);
            Point(RestPoint());
        }
        return;
    }
    switch (_phase) {
    case Phase::Idle:
        if (ButtonHeld()) Button(false);
        Point(RestPoint()); // off the hand: a card raised before stays raised only under the pointer
        if (_wait > 0) {
            --_wait;
            return;
        }
        if (!ViewSteady()) return; // a person waits for the view to stop shaking or turning
        ChooseMove();
        return;
    case Phase::Hover:
        Hover();
        return;
    case Phase::Press:
        Press();
        return;
    case Phase::Drag:
        Drag();
        return;
    case Phase::Release:
        Release();
        return;
    case Phase::KnifeAim:
        KnifeAim();
        return;
    case Phase::KnifeClick:
        Button(false);
        ++_knifeClicks;
        _phase = Phase::Idle;
        _wait = _random.Next(THINK_FRAMES_MIN, THINK_FRAMES_MAX + 1);
        return;
    case Phase::LookUp:
        LookUp();
        return;
    case Phase::LampAim:
        PropAim(Phase::LampClick);
        return;
    case Phase::PotAim:
        PropAim(Phase::PotClick);
        return;
    case Phase::LampClick:
    case Phase::PotClick:
        Button(false);
        PropClicked();
        return;
    }
}

void TablePlayer::PropClicked() {
    if (_phase == Phase::LampClick) {
        ++_lampClicks;
        _lastLamp = _engine.GetTime().UnscaledTime();
    } else {
        ++_potClicks;
    }
    _lookTarget = {0.0f, 0.0f}; // back to the table
    _phase = Phase::Idle;
    _wait = _random.Next(THINK_FRAMES_MIN, THINK_FRAMES_MAX + 1);
}

void TablePlayer::ChooseMove() {
    GameTable& table = *_dealer._gameTable;
    const bool attacking = GameRules::PlayerAttack;
    const bool tableEmpty = table.CardsOnTable.empty();
    if (_dealer.SelectedCard() && !_dealer.CardInHand) return;         // the raised card goes back first
    if (!attacking && !tableEmpty && table.IsAllCardsBeated()) return; // covered: the opponent goes on
    ChooseAction(attacking, tableEmpty);
}

void TablePlayer::ChooseAction(bool attacking, bool tableEmpty) {
    _frames = 0;
    // Now and then, a prop instead of a card: the pot, or the lamp after a look up to it.
    if (PotAvailable() && _random.Next(0, 100) < POT_CHANCE) {
        _phase = Phase::PotAim;
        return;
    }
    const double now = _engine.GetTime().UnscaledTime();
    if (_lamp && _view && now - _lastLamp >= LAMP_INTERVAL && _random.Next(0, 100) < LAMP_CHANCE) {
        _lastLamp = now; // tried: not again for a while, whether or not it comes to a click
        _lookTarget = {0.0f, LOOK_UP};
        _phase = Phase::LookUp;
        return;
    }

    _target = nullptr;
    _card = attacking ? ChooseAttack() : ChooseDefence(_target);
    if (_card)
        _phase = Phase::Hover;
    else if (!tableEmpty)
        _phase = Phase::KnifeAim;
}

TablePlayer::CardHandler* TablePlayer::ChooseAttack() {
    GameTable& table = *_dealer._gameTable;
    const std::vector<CardHandler*> hand = ByValue(_dealer.PlayerHandle.CardsInHand);
    if (hand.empty()) return nullptr;
    if (table.AttackingCards.empty()) return hand.front();
    const int open = int(table.AttackingCards.size()) - int(table.DefendingCards.size());
    if (int(_dealer.EnemyHandle.CardsInHand.size()) < open + 1) return nullptr;
    if (!table.IsAllCardsBeated()) return nullptr; // let the opponent answer first
    for (CardHandler* c : hand)
        if (c->AttachedCard->Identifier->mastType != GameRules::Toose && table.IsCanBeAddedToAttack(c, true) &&
            _random.Next(0, 100) < ADD_CHANCE)
            return c;
    return nullptr;
}

TablePlayer::CardHandler* TablePlayer::ChooseDefence(CardHandler*& attack) const {
    GameTable& table = *_dealer._gameTable;
    const std::vector<CardHandler*> hand = ByValue(_dealer.PlayerHandle.CardsInHand);
    for (std::size_t i = table.DefendingCards.size(); i < table.AttackingCards.size(); ++i) {
        CardHandler* a = table.AttackingCards[i];
        if (a->AttachedCard->IsBeated) continue;
        for (CardHandler* c : hand)
            if (table.CheckCardBool(a, c)) {
                attack = a;
                return c;
            }
        return nullptr; // this attack cannot be covered: take
    }
    return nullptr;
}

void TablePlayer::Hover() {
    if (!InHand(_card)) {
        GiveUp();
        return;
    }
    if (const std::optional<Vector2> at = PickPoint(*_card)) Point(*at);
    const bool raised = _dealer.SelectedCard() == _card && _card->IsSelected && !_card->IsSelectRunning() &&
                        !_card->IsDeselectRunning() && !_card->IsMoving;
    if (raised && !ButtonHeld()) {
        Button(true); // with the pointer still on the card: the press picks it up
        _phase = Phase::Press;
        _frames = 0;
    } else if (_frames > HOVER_TIMEOUT) {
        GiveUp();
    }
}

void TablePlayer::Press() {
    Point(_pointer);
    if (_dealer.CardInHand == _card) {
        _phase = Phase::Drag;
        _frames = 0;
        _dragFrom = _pointer;
        _dragFrames = _random.Next(DRAG_FRAMES_MIN, DRAG_FRAMES_MAX + 1);
    } else if (_frames > PICK_TIMEOUT || !ButtonHeld()) {
        GiveUp();
    }
}

void TablePlayer::Drag() {
    const std::optional<Vector2> drop = DropPoint();
    if (_dealer.CardInHand != _card || !ButtonHeld() || !drop) {
        GiveUp();
        return;
    }
    const float t = std::min(1.0f, float(_frames) / float(_dragFrames));
    Point(_dragFrom + (*drop - _dragFrom) * t);
    if (_frames > _dragFrames) { // the card has lain under the drop point for a frame
        Button(false);
        _phase = Phase::Release;
        _frames = 0;
    }
}

void TablePlayer::Release() {
    if (!InHand(_card)) ++_moves; // laid; a refused card drops back into the hand by itself
    _phase = Phase::Idle;
    _wait = _random.Next(THINK_FRAMES_MIN, THINK_FRAMES_MAX + 1);
}

void TablePlayer::KnifeAim() {
    if (_dealer._gameTable->CardsOnTable.empty()) {
        _phase = Phase::Idle;
        return;
    }
    const std::optional<Vector2> at = KnifePoint();
    if (at) Point(*at);
    // The click counts only once the pointer has rested on the knife, and only while no hand card is raised.
    if (at && _frames >= KNIFE_REST_FRAMES && !_dealer.IsCardsMoving() && !ButtonHeld()) {
        Button(true);
        _phase = Phase::KnifeClick;
        _frames = 0;
    } else if (_frames > KNIFE_TIMEOUT) {
        GiveUp();
    }
}

void TablePlayer::LookUp() {
    // TurnView has brought the look-around to the lamp's pitch; the view follows it smoothly.
    if (_view && glm::length(_view->LookShown() - _lookTarget) < LOOK_SETTLED) {
        _phase = Phase::LampAim;
        _frames = 0;
    } else if (_frames > LOOK_TIMEOUT) {
        GiveUp();
    }
}

void TablePlayer::PropAim(Phase click) {
    const std::optional<Vector2> at = click == Phase::LampClick ? LampPoint() : PotPoint();
    if (at) Point(*at);
    if (at && _frames >= KNIFE_REST_FRAMES && !ButtonHeld()) {
        Button(true);
        _phase = click;
        _frames = 0;
    } else if (_frames > HOVER_TIMEOUT) {
        GiveUp();
    }
}

bool TablePlayer::TurnView() {
    engine::Input& input = _engine.GetInput();
    const auto middle = [&](bool down) {
        input.FeedMouseButton(engine::MouseButton::Middle, down);
        _middleDown = down;
    };
    // Without camera control the view turns back by itself, and the look-around reads nothing.
    if (!_view || !_view->HasCameraControl()) {
        if (_middleDown) middle(false);
        return false;
    }
    const Vector2 need = _view->LookWanted() - _lookTarget;
    if (std::abs(need.x) < 0.01f && std::abs(need.y) < 0.01f) {
        if (!_middleDown) return false;
        middle(false);
        return true;
    }
    const Vector2 size = _engine.ScreenSize();
    const Vector2 centre = size * 0.5f;
    if (!_middleDown) {
        // The pointer goes to the middle of the screen first and the button down after it, so that the way
        // there turns nothing.
        if (glm::distance(_pointer, centre) > 0.5f || ButtonHeld()) {
            if (ButtonHeld()) Button(false);
            Point(centre);
        } else {
            middle(true);
        }
        return true;
    }
    // The look-around subtracts its reading from the wanted offset: a drag of `need` brings it to the target.
    // A reading is 0.1 of a pixel of a 1080-line screen.
    const float sensitivity = std::max(_view->cameraSensitivity, 1e-3f);
    const Vector2 units = glm::clamp(need / sensitivity, Vector2(-LOOK_STEP), Vector2(LOOK_STEP));
    const Vector2 next = _pointer + units * (size.y / (1080.0f * engine::InputBinding::MOUSE_MOTION_SCALE));
    if (next.x < size.x * 0.1f || next.x > size.x * 0.9f || next.y < size.y * 0.1f || next.y > size.y * 0.9f) {
        middle(false); // out of room: let go, and take hold again in the middle
        return true;
    }
    Point(next);
    return true;
}

bool TablePlayer::ViewSteady() const {
    const bool turning = _view && glm::length(_view->LookShown() - _view->LookWanted()) >= LOOK_SETTLED;
    const bool shaking = _dealer._camera && glm::length(_dealer._camera->GetTransform().LocalPosition()) > STEADY_SHAKE;
    return !turning && !shaking;
}

bool TablePlayer::PotAvailable() const {
    const auto* box = _pot ? _pot->GetComponent<engine::BoxCollider>() : nullptr;
    return box && box->IsActiveAndEnabled();
}

void TablePlayer::GiveUp() {
    _lookTarget = {0.0f, 0.0f};
    engine::Input& input = _engine.GetInput();
    if (_dealer.CardInHand) {
        // Put the card back with "Cancel" (held for a frame) before letting go, so that the release lays nothing.
        input.FeedMouseButton(engine::MouseButton::Right, true);
        _cancelDown = true;
    }
    if (ButtonHeld() || _phase == Phase::Press || _phase == Phase::Drag || _phase == Phase::KnifeClick) Button(false);
    Point(RestPoint());
    _phase = Phase::Idle;
    _wait = _random.Next(THINK_FRAMES_MIN, THINK_FRAMES_MAX + 1);
    ++_givenUp;
}

// ---- where things are on the screen ----

Vector2 TablePlayer::RestPoint() const {
    const Vector2 size = _engine.ScreenSize();
    return {size.x * 0.5f, size.y * REST_HEIGHT};
}

std::optional<Vector2> TablePlayer::OnScreen(const Vector3& world) const {
    return _sight.OnScreen(world);
}

std::optional<Vector2> TablePlayer::PickPoint(const CardHandler& card) const {
    return _sight.PickPoint(card);
}

std::optional<Vector2> TablePlayer::KnifePoint() const {
    return _sight.KnifePoint();
}

std::optional<Vector2> TablePlayer::PropPoint(const engine::SceneObject* prop, int layer, bool clearOfCards) const {
    return _sight.PropPoint(prop, layer, clearOfCards);
}

std::optional<Vector2> TablePlayer::DropPoint() const {
    if (GameRules::PlayerAttack) return _sight.AttackDropPoint();
    if (!_target) return std::nullopt;
    return _sight.CoverDropPoint(*_target);
}

std::optional<Vector2> TablePlayer::LampPoint() const {
    return PropPoint(_lamp, MatchLayers::Lamp(), true);
}

std::optional<Vector2> TablePlayer::PotPoint() const {
    return PropPoint(_pot, MatchLayers::Medicaments(), true);
}

std::string TablePlayer::Describe() const {
    return fmt::format(
        "bot {}, frames {}, wait {}, moves {}, knife clicks {}, given up {}, hints read {}, pointer ({:.0f}, {:.0f})",
        PhaseName(int(_phase)), _frames, _wait, _moves, _knifeClicks, _givenUp, _hints.Read(), _pointer.x, _pointer.y);
}

} // namespace Vorlo::Bot
