#pragma once
// Plays the player's side of one match through the pointer and the keys a person uses, never through the
// match's operations: it looks where the cards, the table and the knife are on the screen (the camera's
// WorldToScreenPoint), moves the pointer there, and presses and releases the left mouse button. Call
// AfterFrame once between two frames: it reads the frame that has just run and feeds the input of the
// next one (events fed during a frame only count from the next frame on).
//
// A move, frame by frame: the pointer rests on a visible part of a hand card until the card has lifted;
// the button goes down there (the card is picked up and jumps onto the table under the pointer); the
// pointer slides over the table to the drop point (the table's middle to attack, the attack card to cover
// it); the button goes up. The knife is clicked once the pointer has rested on it and no hand card is
// raised. Whatever interrupts a move (a hint, a state change, a card dropped back), the move is given up
// and a new one chosen from the position as it then stands.
//
// Strategy: attack with the lowest card; add a card of a rank already on the table now and then (never a
// trump); cover with the lowest card that beats; take when an attack cannot be covered; end the attack
// with the knife.
//
// The props, now and then, between moves of its own turn: it takes the medicaments (a click on the pot), and
// switches the lamp, which hangs above the view: it looks up to it (the middle button held and the pointer
// dragged up, as the look-around reads it), clicks it once the view has turned, and looks back down. Whenever
// the view stands turned away from the table (its own look up interrupted, or random presses), it drags it
// back before anything else, and it waits for a shaken or still turning view to come to rest before a move.
// A direct hit locks it out like a person, until the lock is lifted.
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/autoplay/HintReader.h"
#include "game/match/TableSight.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Root::Durak {
class CameraController;
class CardHandler;
} // namespace Vorlo::Root::Durak

namespace Vorlo::Pad {
class PadTableFocus;
}

namespace Vorlo::Bot {

class TablePlayer final {
public:
    static constexpr int HOVER_TIMEOUT = 90;      // frames to wait for a pointed card to lift
    static constexpr int PICK_TIMEOUT = 10;       // frames to wait for a pressed card to be held
    static constexpr int DRAG_FRAMES_MIN = 6;     // the drag to the drop point takes this many frames or up to
    static constexpr int DRAG_FRAMES_MAX = 14;    // this many
    static constexpr int KNIFE_REST_FRAMES = 2;   // the pointer rests on the knife before the click
    static constexpr int KNIFE_TIMEOUT = 120;     // frames to wait for the hand to settle before a click
    static constexpr int THINK_FRAMES_MIN = 2;    // frames of thought between moves, at least
    static constexpr int THINK_FRAMES_MAX = 20;   // and at most
    static constexpr int ADD_CHANCE = 60;         // per cent: add a matching card to the attack
    static constexpr int POT_CHANCE = 1;          // per cent of the moves chosen: take the medicaments
    static constexpr int LAMP_CHANCE = 2;         // per cent of the moves chosen: switch the lamp
    static constexpr double LAMP_INTERVAL = 30.0; // seconds of the frame clock between two switches, at least
    static constexpr float LOOK_UP = -38.0f;      // degrees of pitch the look-around adds to see the lamp
    static constexpr float LOOK_STEP = 2.5f;      // look-around units per frame, under the camera's limit at 60 fps
    static constexpr float LOOK_SETTLED = 1.0f;   // degrees between the turned view and where it was turned to
    static constexpr float STEADY_SHAKE = 0.002f; // metres the camera may stand off its rest and count as steady
    static constexpr int LOOK_TIMEOUT = 600;      // frames to wait for the view to turn up to the lamp

    TablePlayer(engine::Engine& engine, CardDealerManager& dealer, std::uint64_t seed);

    void AfterFrame(); // between frames: read what happened, feed the next frame's pointer and buttons

    // Play through the controller alone (the table's PadTableFocus): the d-pad to the chosen card, A to lift
    // it, the d-pad to where it goes, A to lay it, B to give a move up, the right shoulder for the knife; the
    // d-pad and A for the pot, and for the lamp after the right stick has turned the view up to it; A moves a
    // hint on. The same choices as with the mouse.
    bool pad{false};
    void ReleaseTap(); // lets go of a pad button tapped before the last frame (when AfterFrame is not called)

    [[nodiscard]] int Moves() const { return _moves; }             // cards that left the hand for the table
    [[nodiscard]] int KnifeClicks() const { return _knifeClicks; } // clicks on the knife
    [[nodiscard]] int GivenUp() const { return _givenUp; }         // moves abandoned on an interruption
    [[nodiscard]] int HintsRead() const { return _hints.Read(); }  // tutorial hints read and moved on from
    [[nodiscard]] int LampClicks() const { return _lampClicks; }   // clicks on the lamp
    [[nodiscard]] int PotClicks() const { return _potClicks; }     // clicks on the pot of medicaments
    [[nodiscard]] std::string Describe() const;                    // where the match and the bot stand

    // Where to point so that the hover pick raises this card (a visible part of it), or none.
    [[nodiscard]] std::optional<engine::Vector2> PickPoint(const Root::Durak::CardHandler& card) const;
    // Where to point at the knife so that its ray hits and no hand card is under the pointer, or none.
    [[nodiscard]] std::optional<engine::Vector2> KnifePoint() const;
    [[nodiscard]] engine::Vector2 RestPoint() const; // above the table: nothing to pick, nothing to click
    // Where to point at the lamp or the pot so that its ray hits it (and, for the pot, no hand card), or none.
    [[nodiscard]] std::optional<engine::Vector2> LampPoint() const;
    [[nodiscard]] std::optional<engine::Vector2> PotPoint() const;

private:
    using CardHandler = Root::Durak::CardHandler;
    enum class Phase {
        Idle,
        Hover,
        Press,
        Drag,
        Release,
        KnifeAim,
        KnifeClick,
        LookUp,
        LampAim,
        LampClick,
        PotAim,
        PotClick
    };

    [[nodiscard]] bool CanAct() const;
    void ChooseMove();
    void PropClicked(); // the lamp's or the pot's click is over: count it, look back at the table, think
    void ChooseAction(bool attacking, bool tableEmpty); // a prop now and then, else a card or the knife
    [[nodiscard]] CardHandler* ChooseAttack();
    [[nodiscard]] CardHandler* ChooseDefence(CardHandler*& attack) const;
    void Hover();
    void Press();
    void Drag();
    void Release();
    void KnifeAim();
    void LookUp();
    void PropAim(Phase click);
    void GiveUp(); // lets go of the button and thinks again (and looks back at the table)
    // Drags the look-around towards _lookTarget with the middle button; true while it has the pointer.
    [[nodiscard]] bool TurnView();
    [[nodiscard]] bool ViewSteady() const; // not shaken, not still turning
    [[nodiscard]] bool PotAvailable() const;
    [[nodiscard]] std::optional<engine::Vector2> DropPoint() const;
    [[nodiscard]] std::optional<engine::Vector2> OnScreen(const engine::Vector3& world) const;
    [[nodiscard]] std::optional<engine::Vector2> PropPoint(const engine::SceneObject* prop, int layer,
                                                           bool clearOfCards) const;
    [[nodiscard]] bool InHand(const CardHandler* card) const;
    void Point(engine::Vector2 at);
    void Button(bool down);
    [[nodiscard]] bool ButtonHeld() const; // as the frame that has just run saw it
    // The controller's play (TablePadPlay.cpp).
    void PadAfterFrame();
    void PadGiveUp();
    void PadTap(engine::GamepadButton button);                               // down for a frame
    void PadGoTo(int target, int focus);                                     // one step of the d-pad towards a target
    [[nodiscard]] int PadTargetOf(const CardHandler* card, bool drop) const; // its index, -1: none
    [[nodiscard]] int PadPropTarget(bool lamp) const;                        // the lamp's or the pot's, -1: none
    [[nodiscard]] bool PadTurnView(); // the right stick towards _lookTarget's pitch; true while it pushes
    void Stick(float value);          // the right stick's vertical reading, fed on a change

    engine::Engine& _engine;
    CardDealerManager& _dealer;
    Root::Durak::TableSight _sight;                // where a person would point
    Pad::PadTableFocus* _padFocus{nullptr};        // the table's controller focus (pad play)
    std::optional<engine::GamepadButton> _padDown; // tapped: released after the next frame
    float _stick{0.0f};                            // the right stick's vertical push it holds
    engine::Rng _random;
    Phase _phase{Phase::Idle};
    CardHandler* _card{nullptr};   // the card being laid
    CardHandler* _target{nullptr}; // the attack it covers, when defending
    engine::Vector2 _pointer{0, 0};
    engine::Vector2 _dragFrom{0, 0};
    int _frames{0};                                // frames spent in the current phase
    int _dragFrames{0};                            // the length of this drag
    int _wait{0};                                  // frames to think before the next move
    HintReader _hints;                             // reads the tutorial hints while one shows
    bool _cancelDown{false};                       // "Cancel" is held for a frame to put a held card back
    Root::Durak::CameraController* _view{nullptr}; // the camera's look-around
    engine::SceneObject* _lamp{nullptr};           // the props it may click
    engine::SceneObject* _pot{nullptr};
    engine::Vector2 _lookTarget{0, 0}; // the look-around's offsets it turns the view to (yaw, pitch)
    bool _middleDown{false};           // the middle button is held for the look-around
    double _lastLamp{-1e9};            // when it last clicked the lamp
    int _lampClicks{0};
    int _potClicks{0};
    int _moves{0};
    int _knifeClicks{0};
    int _givenUp{0};
};

} // namespace Vorlo::Bot
