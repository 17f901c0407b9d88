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
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/autoplay/HintReader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Root::Durak {
class CardHandler;
}

namespace Vorlo::Bot {

class TablePlayer final {
public:
    static constexpr int HOVER_TIMEOUT = 90;    // frames to wait for a pointed card to lift
    static constexpr int PICK_TIMEOUT = 10;     // frames to wait for a pressed card to be held
    static constexpr int DRAG_FRAMES_MIN = 6;   // the drag to the drop point takes this many frames or up to
    static constexpr int DRAG_FRAMES_MAX = 14;  // this many
    static constexpr int KNIFE_REST_FRAMES = 2; // the pointer rests on the knife before the click
    static constexpr int KNIFE_TIMEOUT = 120;   // frames to wait for the hand to settle before a click
    static constexpr int THINK_FRAMES_MIN = 2;  // frames of thought between moves, at least
    static constexpr int THINK_FRAMES_MAX = 20; // and at most
    static constexpr int ADD_CHANCE = 60;       // per cent: add a matching card to the attack

    TablePlayer(engine::Engine& engine, CardDealerManager& dealer, std::uint64_t seed);

    void AfterFrame(); // between frames: read what happened, feed the next frame's pointer and buttons

    [[nodiscard]] int Moves() const { return _moves; }             // cards that left the hand for the table
    [[nodiscard]] int KnifeClicks() const { return _knifeClicks; } // clicks on the knife
    [[nodiscard]] int GivenUp() const { return _givenUp; }         // moves abandoned on an interruption
    [[nodiscard]] int HintsRead() const { return _hints.Read(); }  // tutorial hints read and moved on from
    [[nodiscard]] std::string Describe() const;                    // where the match and the bot stand

    // Where to point so that the hover pick raises this card (a visible part of it), or none.
    [[nodiscard]] std::optional<engine::Vector2> PickPoint(const Root::Durak::CardHandler& card) const;
    // Where to point at the knife so that its ray hits and no hand card is under the pointer, or none.
    [[nodiscard]] std::optional<engine::Vector2> KnifePoint() const;
    [[nodiscard]] engine::Vector2 RestPoint() const; // above the table: nothing to pick, nothing to click

private:
    using CardHandler = Root::Durak::CardHandler;
    enum class Phase { Idle, Hover, Press, Drag, Release, KnifeAim, KnifeClick };

    [[nodiscard]] bool CanAct() const;
    void ChooseMove();
    [[nodiscard]] CardHandler* ChooseAttack();
    [[nodiscard]] CardHandler* ChooseDefence(CardHandler*& attack) const;
    void Hover();
    void Press();
    void Drag();
    void Release();
    void KnifeAim();
    void GiveUp(); // lets go of the button and thinks again
    [[nodiscard]] std::optional<engine::Vector2> DropPoint() const;
    [[nodiscard]] std::optional<engine::Vector2> OnScreen(const engine::Vector3& world) const;
    [[nodiscard]] bool InHand(const CardHandler* card) const;
    void Point(engine::Vector2 at);
    void Button(bool down);
    [[nodiscard]] bool ButtonHeld() const; // as the frame that has just run saw it

    engine::Engine& _engine;
    CardDealerManager& _dealer;
    engine::Rng _random;
    Phase _phase{Phase::Idle};
    CardHandler* _card{nullptr};   // the card being laid
    CardHandler* _target{nullptr}; // the attack it covers, when defending
    engine::Vector2 _pointer{0, 0};
    engine::Vector2 _dragFrom{0, 0};
    int _frames{0};           // frames spent in the current phase
    int _dragFrames{0};       // the length of this drag
    int _wait{0};             // frames to think before the next move
    HintReader _hints;        // reads the tutorial hints while one shows
    bool _cancelDown{false};  // "Cancel" is held for a frame to put a held card back
    int _moves{0};
    int _knifeClicks{0};
    int _givenUp{0};
};

} // namespace Vorlo::Bot
