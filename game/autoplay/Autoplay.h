#pragma once
// The autoplay bot (durak --autoplay): plays whole matches back to back through the pointer, the mouse
// buttons and the keys a person uses, from the main menu through the matches and their result screens.
// Install it before the first frame; it runs between frames (Engine::afterRenderHooks), reads the frame
// that has just run and feeds the input of the next one.
//
//   main menu: the Start button is clicked once the menu has faded in from black
//   pause:     now and then, at a random moment of a match, Escape opens the pause menu and the Resume
//              button is clicked once the panel has slid in; a pause opened by anything else is resumed
//              alike. With the pad, Start opens it and A on the focused Resume (or B) closes it
//   intro:     with the story, IntroDriver sits through the story intro (a key now and then, the key at
//              its prompt) and the match follows
//   a match:   TablePlayer plays the player's side; each hint is read to its end and moved on from with a key
//   result:    without the story, the Replay button starts the next match (through the UI: the pointer
//              over the button, a click), or now and then the Menu button and then the menu's Start; with
//              the story, a key answers the prompt, the credits (after a
//              win or a loss) are skipped with a key, and the menu's Start leads on
//   the pad:   with AutoplayOptions::pad every click above is A on a pad focus and every key is A; the
//              table is played with the d-pad, A, B, the right shoulder and the right stick (TablePadPlay)
//
// After every frame of a match it checks the card ledger (every card in exactly one place), judges every
// round that ends by the rules of the game (RuleCheck: a beaten round had every attack covered, a take moved
// the whole table to the defender, every cover beat its attack) and the result the game declares against
// the hands (a broken rule is counted), and watches for a stall: no change of state and no card going from
// one place to another (deck, hands, table, pile) for STALL_SECONDS of the frame clock. A stalled match is
// counted and replaced by a fresh one. The random form also presses random keys, mouse and pad buttons at
// random points and times, scrolls, and takes the window's focus away, while the bot plays on.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/autoplay/IntroDriver.h"
#include "game/autoplay/RuleCheck.h"
#include "game/match/CardLedger.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Scene;
class SceneObject;
} // namespace engine

namespace Vorlo {
class CardDealerManager;
class GameMenuManager;
class MenuManager;
} // namespace Vorlo

namespace Vorlo::Bot {

class TablePlayer;

struct AutoplayOptions {
    int matches{1};        // matches to play back to back
    bool random{false};    // also press random keys and buttons at random points and times
    bool hints{false};     // leave the tutorial hints on (the bot dismisses each with a key)
    bool story{false};     // play with story mode on
    std::uint64_t seed{1}; // the bot's own draws (the game's come from --seed)
    bool pad{false};       // play through controller events alone: the pad focus, the stick, A for every "any key"
};

struct AutoplayReport {
    int requested{0};
    int matches{0}; // matches that reached a result
    int won{0};
    int lost{0};
    int drawn{0};      // both hands emptied together: nobody is the fool
    int stalls{0};     // matches that stopped moving and were abandoned
    int ruleBreaks{0}; // rules of the game broken at a round's end (RuleCheck), over all matches
    bool hints{false}; // the matches showed tutorial hints
    int hintsRead{0};  // hints read and moved on from, over all matches
    bool cardsConserved{true};
    // What the shelling and the props saw over the matches that reached a result.
    int nearStrikes{0};
    int closeStrikes{0};
    int directHits{0};
    int lampSwitches{0};    // the lamp switched between the electric light and the lantern
    int medicamentsUsed{0}; // matches in which the medicaments took effect
    int pauses{0};          // times the bot opened the pause menu (and resumed)
    int menuStarts{0};      // matches started with a click on the main menu's Start
    int introsWatched{0};   // story intros sat through to the match (IntroDriver)
    // The first lost or doubled card, stall or broken rule, in words; empty when none.
    std::string problem;

    // "autoplay: N matches, W won, L lost, D drawn, S stalls, R rule breaks, cards conserved" ("CARDS LOST"
    // otherwise), and ", H hints read" when the matches showed hints.
    [[nodiscard]] std::string Line() const;
    // "autoplay: shelling: N near strikes, C close strikes, D direct hits; L lamp switches; medicaments taken
    // in M matches; P pauses; S starts from the menu"
    [[nodiscard]] std::string ShellingLine() const;
    // Every requested match ended, none stalled, no rule was broken, and no card was ever lost or doubled.
    [[nodiscard]] bool Passed() const;
};

class Autoplay final {
public:
    static constexpr double STALL_SECONDS = 120.0;        // seconds without a state change or a card changing place
    static constexpr double MATCH_LIMIT_SECONDS = 1800.0; // a match that goes on longer counts as stalled
    static constexpr double RESULT_LINGER = 3.5;          // real seconds the last result shows before the end
    static constexpr double PROMPT_LINGER = 1.6;          // with the story: seconds its prompt shows before the end
    static constexpr double STORY_RESULT_LIMIT = 25.0;    // the last result ends the run after this at the latest
    static constexpr int CHAOS_CHANCE = 4;                // per cent of frames that get a random event
    static constexpr int PAUSE_CHANCE = 50;               // per cent of matches the bot pauses once
    static constexpr int MENU_CHANCE = 25;                // per cent of results left through the menu

    Autoplay(engine::Engine& engine, AutoplayOptions options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    void Install();    // writes the hint and story settings for the run and hooks in after every frame
    void AfterFrame(); // between frames; asks the engine to quit once the last match has shown its result

    [[nodiscard]] bool Done() const { return _done; }
    [[nodiscard]] const AutoplayReport& Report() const { return _report; }

private:
    struct PendingRelease {
        std::uint64_t frame{0}; // the frame after which it is let go
        int kind{0};            // 0 key, 1 mouse button, 2 pad button
        int code{0};
    };

    void Match(CardDealerManager& dealer);
    void BeginMatch(CardDealerManager& dealer);
    void RecordResult(CardDealerManager& dealer);
    void Tally(CardDealerManager& dealer); // the match's strikes and props, into the report
    [[nodiscard]] GameMenuManager* PauseMenu(const CardDealerManager& dealer);
    void CheckRules(const std::vector<std::string>& broken);
    void WatchForStall(CardDealerManager& dealer);
    void ResultScreen(CardDealerManager& dealer);
    bool Pause(GameMenuManager& pause); // opens the pause menu at its moment, and resumes it; true: busy with it
    void Menu(MenuManager& menu);
    void Titles();
    void Click(engine::SceneObject& target);   // through the UI: point, press, release over three frames
    void TapPad(engine::GamepadButton button); // down for a frame
    void TapKey(engine::Key key);              // down now, up after the next frame
    void Tap();                                // "any key": Enter, or with the pad its A
    void Chaos(engine::Scene& scene);
    void Finish();
    [[nodiscard]] bool Finished() const { return _report.matches + _report.stalls >= _report.requested; }
    [[nodiscard]] double Now() const; // seconds of the frame clock since start (virtual when headless)

    engine::Engine& _engine;
    AutoplayOptions _options;
    AutoplayReport _report;
    engine::Rng _random;
    bool _done{false};

    engine::Handle<CardDealerManager> _dealer;  // the match being played
    engine::Handle<GameMenuManager> _pauseMenu; // the match's pause menu, once found (see PauseMenu)
    std::unique_ptr<TablePlayer> _player;
    RuleCheck _rules;        // the referee of the match being played
    bool _resultSeen{false}; // the match has ended (or was abandoned)
    double _resultAt{0};
    double _promptAt{-1}; // when the story prompt was first seen for the current result
    double _matchStart{0};
    double _lastProgress{0};
    const void* _lastState{nullptr};
    std::array<int, Root::Durak::CardLedger::PLACES> _lastPlaces{}; // how many cards each place held last frame

    engine::Handle<engine::SceneObject> _clickTarget; // the UI element being clicked
    int _clickStep{0};
    int _hintsBefore{0}; // hints read in the matches before this one
    int _lastHints{0};   // hints read in this match at the last look
    double _nextClickAt{0};
    double _pauseAt{-1};                           // when this match is paused (frame clock); negative: not, or done
    bool _leaveToMenu{false};                      // this result is left through the main menu
    bool _resumeWithBack{false};                   // with the pad, this match's pause is left with B, not A
    bool _inMenu{false};                           // the main menu was shown since the last match began
    engine::Key _keyDown{engine::Key::None};       // the key of a tap in progress
    std::optional<engine::GamepadButton> _padDown; // the pad button of a tap in progress
    double _nextKeyAt{0};

    std::vector<PendingRelease> _releases; // the random form's held keys and buttons
    IntroDriver _intro;                    // waits through the story intro
};

} // namespace Vorlo::Bot
