#include "game/autoplay/Autoplay.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/TablePlayer.h"
#include "game/events/EventManager.h"
#include "game/input/PadMenuFocus.h"
#include "game/intro/IntroAnimation.h"
#include "game/match/CardDealerManager.h"
#include "game/match/CardLedger.h"
#include "game/match/WinCondition.h"
#include "game/props/LightSwitcher.h"
#include "game/props/MedicamentsBuff.h"
#include "game/screens/GameMenuManager.h"
#include "game/screens/InGameMenuButtons.h"
#include "game/screens/LinkButtons.h"
#include "game/screens/MenuButton.h"
#include "game/screens/MenuManager.h"
#include "game/screens/MenuStates.h"
#include "game/screens/RestartButton.h"
#include "game/screens/UpperButtons.h"
#include "game/screens/WinManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "game/shell/titles/TitleAnimation.h"
#include "game/table/CardHandler.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorlo::Bot {

using Assets::Game::Scripts::Localization::UserSettings;
using engine::Vector2;

namespace {

constexpr double BUTTONS_READY = 3.0;     // real seconds after the result: the buttons' labels are in
constexpr double CLICK_RETRY = 1.0;       // real seconds before a click that changed nothing is tried again
constexpr double KEY_INTERVAL = 0.6;      // real seconds between two taps of a key (credits, prompt, pause)
constexpr float MENU_READY_ALPHA = 0.01f; // the main menu's cover has faded out this far
constexpr double PAUSE_EARLIEST = 4.0;    // seconds into a match before a pause
constexpr double PAUSE_LATEST = 60.0;
constexpr int CHAOS_HOLD_MAX = 90; // frames a random key or button may stay down

// The buttons whose click would end the run (Quit), abandon the match (the pause menu's Main menu) or start the
// system browser (the scoreboard and the links).
template <class... Buttons> bool OnAny(const engine::Scene& scene, Vector2 at) {
    bool on = false;
    const auto test = [&](const engine::Component* c) {
        const auto* rect = c ? c->Object().GetComponent<engine::ui::RectTransform>() : nullptr;
        on = on || (rect && rect->ContainsScreenPoint(at));
    };
    (test(scene.FindFirst<Buttons>()), ...);
    return on;
}

bool OnForbiddenButton(const engine::Scene& scene, Vector2 at) {
    return OnAny<Buttons::Upper::ExitButton, InGameMenu::ExitButton, Buttons::Upper::ScoreButton,
                 Assets::Game::Scripts::Menu::Buttons::DiscordButton, ScoreboardButton>(scene, at);
}

bool IsWithin(const engine::SceneObject* object, const engine::SceneObject& target) {
    for (const engine::Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->Object() == &target) return true;
    return false;
}

} // namespace

// ---- the report ----

std::string AutoplayReport::Line() const {
    std::string line =
        fmt::format("autoplay: {} matches, {} won, {} lost, {} drawn, {} stalls, {} rule breaks, {}", matches, won,
                    lost, drawn, stalls, ruleBreaks, cardsConserved ? "cards conserved" : "CARDS LOST");
    if (hints) line += fmt::format(", {} hints read", hintsRead);
    return line;
}

std::string AutoplayReport::ShellingLine() const {
    return fmt::format("autoplay: shelling: {} near strikes, {} close strikes, {} direct hits; {} lamp switches; "
                       "medicaments taken in {} matches; {} pauses; {} starts from the menu",
                       nearStrikes, closeStrikes, directHits, lampSwitches, medicamentsUsed, pauses, menuStarts);
}

bool AutoplayReport::Passed() const {
    return matches == requested && stalls == 0 && ruleBreaks == 0 && cardsConserved;
}

// ---- the run ----

Autoplay::Autoplay(engine::Engine& engine, AutoplayOptions options)
    : _engine(engine), _options(options), _random(options.seed), _intro(engine, options.seed * 7919u + 1u) {
    _report.requested = std::max(options.matches, 1);
    _report.hints = options.hints;
}

Autoplay::~Autoplay() = default;

double Autoplay::Now() const {
    return _engine.GetTime().UnscaledTime();
}

void Autoplay::Install() {
    _intro.pad = _options.pad;
    UserSettings& settings = UserSettings::Current();
    settings.SetHintOn(_options.hints);
    settings.SetStoryOn(_options.story);
    _engine.afterRenderHooks.push_back([this] { AfterFrame(); });
}

void Autoplay::AfterFrame() {
    if (_done) return;
    engine::Input& input = _engine.GetInput();
    if (_keyDown != engine::Key::None) { // a tap lasts one frame
        input.FeedKey(_keyDown, false);
        _keyDown = engine::Key::None;
    }
    if (_padDown) {
        input.FeedGamepadButton(*_padDown, false);
        _padDown.reset();
    }
    engine::Scene& scene = _engine.Scenes().ActiveScene();
    // The match being played while it is still on; the scene is searched only for a new one, since a search
    // every frame through every object of the dugout costs more than the rest of the bot's frame.
    CardDealerManager* dealer = _dealer.Get();
    if (!dealer || dealer->Object().IsDestroyed() || !dealer->Object().ActiveInHierarchy())
        dealer = scene.FindFirst<CardDealerManager>();
    if (!dealer && _player) { // its controller goes with its scene
        _hintsBefore += _player->HintsRead();
        _player.reset();
    }
    if (dealer) {
        if (dealer != _dealer.Get()) BeginMatch(*dealer);
        Match(*dealer);
    } else if (MenuManager* menu = scene.FindFirst<MenuManager>()) {
        Menu(*menu);
    } else if (scene.FindFirst<Titles::TitleAnimation>()) {
        Titles();
    } else if (Intro::IntroAnimation* intro = scene.FindFirst<Intro::IntroAnimation>()) {
        _intro.AfterFrame(*intro);
        _report.introsWatched = _intro.Watched();
    }
    // Once the last match has ended the run only lets its result show: a random press on Replay then would
    // start one match more than was asked for.
    if (_options.random && !_done && !Finished()) Chaos(scene);
}

void Autoplay::Finish() {
    _done = true;
    _engine.GetInput().FeedFocusLost(); // nothing stays held
    _engine.RequestQuit();
}

// ---- a match ----

void Autoplay::BeginMatch(CardDealerManager& dealer) {
    _dealer = &dealer;
    if (_inMenu) ++_report.menuStarts;
    _inMenu = false;
    const std::uint64_t seed = _options.seed * 1000003u + std::uint64_t(_report.matches + _report.stalls);
    if (_player) _hintsBefore += _player->HintsRead();
    _player = std::make_unique<TablePlayer>(_engine, dealer, seed);
    _player->pad = _options.pad;
    _lastHints = 0;
    _rules = RuleCheck();
    _resultSeen = false;
    _leaveToMenu = false;
    _pauseAt = _random.Next(0, 100) < PAUSE_CHANCE
                   ? Now() + PAUSE_EARLIEST + (PAUSE_LATEST - PAUSE_EARLIEST) * double(_random.Next(0, 1000)) / 1000.0
                   : -1.0;
    _resumeWithBack = _random.Next(0, 2) == 0;
    _matchStart = _lastProgress = Now();
    _lastState = nullptr;
    _lastPlaces = {};
}

void Autoplay::Match(CardDealerManager& dealer) {
    if (_report.cardsConserved) {
        const std::string problem = Root::Durak::CardLedger::Check(dealer);
        if (!problem.empty()) {
            _report.cardsConserved = false;
            if (_report.problem.empty())
                _report.problem = fmt::format("match {}, frame {}: {}", _report.matches + _report.stalls + 1,
                                              _engine.GetTime().FrameCount(), problem);
        }
    }
    if (_resultSeen) {
        ResultScreen(dealer);
        return;
    }
    CheckRules(_rules.AfterFrame(dealer));
    if (dealer.WinConditions->AlreadyEnded()) {
        CheckRules(_rules.MatchEnded());
        RecordResult(dealer);
        _player->AfterFrame(); // lets go of whatever it held
        return;
    }
    WatchForStall(dealer);
    if (_resultSeen) return;
    if (GameMenuManager* pause = PauseMenu(dealer)) {
        const bool pausing = Pause(*pause);
        if (pausing || pause->IsOpen() || Root::Durak::PlayerConfig::GamePaused) { // the table waits
            _player->ReleaseTap();
            return;
        }
    }
    _player->AfterFrame();
    _report.hintsRead = _hintsBefore + _player->HintsRead();
}

GameMenuManager* Autoplay::PauseMenu(const CardDealerManager& dealer) {
    // The first active pause menu of the match's scene, as a search would find it; the search through every
    // object of the dugout is made again only when the one found last is gone or switched off.
    GameMenuManager* pause = _pauseMenu.Get();
    if (pause && !pause->Object().IsDestroyed() && pause->Object().ActiveInHierarchy() &&
        &pause->Object().GetScene() == &dealer.Object().GetScene())
        return pause;
    pause = dealer.Object().GetScene().FindFirst<GameMenuManager>();
    _pauseMenu = pause;
    return pause;
}

void Autoplay::Tally(CardDealerManager& dealer) {
    using namespace Root::Durak::DurakEvents;
    const engine::Scene& scene = dealer.Object().GetScene();
    if (const EventManager* shelling = scene.FindFirst<EventManager>(true)) {
        _report.nearStrikes += shelling->GetEvent(EventType::Near).Strikes();
        _report.closeStrikes += shelling->GetEvent(EventType::Close).Strikes();
        _report.directHits += shelling->GetEvent(EventType::Direct).Strikes();
    }
    if (const MedicamentsBuff* medicaments = scene.FindFirst<MedicamentsBuff>(true); medicaments && medicaments->Used())
        ++_report.medicamentsUsed;
    if (const auto* lamp = scene.FindFirst<Assets::Game::Scripts::Durak::LightSwitcher>(true))
        _report.lampSwitches += lamp->Switches();
}

void Autoplay::RecordResult(CardDealerManager& dealer) {
    _resultSeen = true;
    _leaveToMenu = _random.Next(0, 100) < MENU_CHANCE;
    _resultAt = Now();
    ++_report.matches;
    Tally(dealer);
    // The result as the game declared it, and as the hands say it should be: nobody is the fool when both
    // hands emptied together, else the side left holding cards lost.
    using Result = Root::Durak::WinCondition::Result;
    const Result declared = dealer.WinConditions->Declared();
    const bool playerOut = dealer.PlayerHandle.CardsInHand.empty();
    const bool enemyOut = dealer.EnemyHandle.CardsInHand.empty();
    const Result due = playerOut && enemyOut ? Result::Draw : playerOut ? Result::Win : Result::Lose;
    if (declared == Result::Draw) ++_report.drawn;
    if (declared == Result::Win) ++_report.won;
    if (declared == Result::Lose) ++_report.lost;
    if (declared != due) {
        static constexpr const char* NAMES[] = {"no result", "a win", "a loss", "a draw"};
        CheckRules({fmt::format("the game declared {} with {} cards in the player's hand and {} in the soldier's",
                                NAMES[int(declared)], dealer.PlayerHandle.CardsInHand.size(),
                                dealer.EnemyHandle.CardsInHand.size())});
    }
}

void Autoplay::CheckRules(const std::vector<std::string>& broken) {
    _report.ruleBreaks += int(broken.size());
    if (broken.empty() || !_report.problem.empty()) return;
    _report.problem = fmt::format("match {}, frame {}: {}", _report.matches + _report.stalls + 1,
                                  _engine.GetTime().FrameCount(), broken.front());
}

void Autoplay::WatchForStall(CardDealerManager& dealer) {
    const double now = Now();
    // Progress is a change of state, a card going from one place to another, or a hint read; a card lifted
    // and put back in the hand, however often, is not.
    const std::array<int, Root::Durak::CardLedger::PLACES> places = Root::Durak::CardLedger::Counts(dealer);
    const bool moved =
        dealer.CurrentState() != _lastState || places != _lastPlaces || _player->HintsRead() != _lastHints;
    _lastHints = _player->HintsRead();
    _lastState = dealer.CurrentState();
    _lastPlaces = places;
    if (moved) _lastProgress = now;
    if (now - _lastProgress < STALL_SECONDS && now - _matchStart < MATCH_LIMIT_SECONDS) return;

    ++_report.stalls;
    if (_report.problem.empty())
        _report.problem =
            fmt::format("match {} stalled after {:.0f} s: {}; {}", _report.matches + _report.stalls, now - _matchStart,
                        Root::Durak::CardLedger::Describe(dealer), _player->Describe());
    _resultSeen = true; // abandoned: nothing more is read from it
    _resultAt = now;
    if (Finished()) {
        Finish();
    } else if (Root::GameStart* game = Root::GameStart::GetInstance()) {
        game->ChangeScene(Root::Scenes::GAMEPLAY); // a fresh match in its place
    } else {
        Finish();
    }
}

void Autoplay::ResultScreen(CardDealerManager& dealer) {
    Root::Durak::WinManager* result = dealer.WinManagerHandler;
    const bool story = UserSettings::Current().StoryOn();
    if (result && result->FingerShown() && _promptAt < _resultAt) _promptAt = Now();
    if (Finished()) {
        // The last result stays until its buttons are in, or with the story until its prompt has faded in.
        const bool shown = story ? result && result->FingerShown() && Now() - _promptAt >= PROMPT_LINGER
                                 : Now() - _resultAt >= RESULT_LINGER;
        if (shown || Now() - _resultAt >= STORY_RESULT_LIMIT) Finish();
        return;
    }
    if (!result || result->IsLeaving()) return;
    if (story) {
        // The prompt asks for any key (or pad button); before it shows, a key does nothing.
        if (result->FingerShown() && Now() >= _nextKeyAt) Tap();
        return;
    }
    if (!result->_group->interactable || Now() - _resultAt < BUTTONS_READY) return;
    engine::Scene& scene = _engine.Scenes().ActiveScene();
    if (_options.pad) {
        // The row's focus starts on Replay: A, or now and then the d-pad left to Menu first.
        auto* focus = scene.FindFirst<Pad::PadMenuFocus>();
        if (!focus || !focus->Object().ActiveInHierarchy() || Now() < _nextKeyAt) return;
        const int want = _leaveToMenu ? 0 : focus->startFocus;
        if (!focus->HasPointer() && want != focus->startFocus) // a first press wakes the focus on Replay
            TapPad(engine::GamepadButton::DpadLeft);
        else if (focus->HasPointer() && focus->FocusIndex() != want)
            TapPad(focus->FocusIndex() > want ? engine::GamepadButton::DpadLeft : engine::GamepadButton::DpadRight);
        else
            TapPad(engine::GamepadButton::South);
        return;
    }
    if (_leaveToMenu) {
        if (auto* menu = scene.FindFirst<Root::Durak::MenuButton>()) Click(menu->Object());
    } else if (auto* replay = scene.FindFirst<Root::Durak::RestartButton>()) {
        Click(replay->Object());
    }
}

// ---- the shell ----

bool Autoplay::Pause(GameMenuManager& pause) {
    if (pause.BlockMenu) return false;
    if (!pause.IsOpen()) {
        // A tap of Escape (or of the pad's Start) at the match's moment; the table input lets go of a held
        // card by itself.
        if (_pauseAt >= 0.0 && Now() >= _pauseAt && !pause.Animating() && !pause.MenuDisabled()) {
            _pauseAt = -1.0;
            ++_report.pauses;
            if (_options.pad)
                TapPad(engine::GamepadButton::Start);
            else
                TapKey(engine::Key::Escape);
            return true;
        }
        return false;
    }
    if (pause.Animating()) return true; // the Resume button takes the pointer once the panel is in
    if (_options.pad) {
        // Opened from the pad, the panel's focus stands on Resume: A, or now and then B, which backs out.
        // Should the focus stand anywhere else, B is the sure way back.
        const auto* focus = pause.padFocus;
        const bool onResume = focus && focus->HasPointer() && focus->FocusIndex() == 0;
        if (Now() >= _nextKeyAt)
            TapPad(onResume && !_resumeWithBack ? engine::GamepadButton::South : engine::GamepadButton::East);
        return true;
    }
    if (auto* resume = pause.Object().GetScene().FindFirst<InGameMenu::ResumeButton>()) Click(resume->Object());
    return true;
}

void Autoplay::Menu(MenuManager& menu) {
    _inMenu = true;
    if (menu.BlockMenu || !menu._fadeIn || menu._fadeIn->color.a > MENU_READY_ALPHA ||
        !menu.IsCurrent<States::InteractableState>())
        return;
    if (_options.pad) { // the menu's focus starts on Start: A
        if (Now() >= _nextKeyAt) TapPad(engine::GamepadButton::South);
        return;
    }
    if (auto* start = menu.Object().GetScene().FindFirst<Buttons::Upper::StartButton>()) Click(start->Object());
}

void Autoplay::Titles() {
    if (Now() >= _nextKeyAt) Tap();
}

void Autoplay::Tap() {
    if (_options.pad)
        TapPad(engine::GamepadButton::South);
    else
        TapKey(engine::Key::Enter);
}

void Autoplay::TapPad(engine::GamepadButton button) {
    _engine.GetInput().FeedGamepadButton(button, true);
    _padDown = button;
    _nextKeyAt = Now() + KEY_INTERVAL;
}

void Autoplay::TapKey(engine::Key key) {
    _engine.GetInput().FeedKey(key, true);
    _keyDown = key;
    _nextKeyAt = Now() + KEY_INTERVAL;
}

void Autoplay::Click(engine::SceneObject& target) {
    if (_clickTarget.Get() != &target) {
        _clickTarget = &target;
        _clickStep = 0;
    }
    if (Now() < _nextClickAt) return;
    const auto* rect = target.GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    engine::Input& input = _engine.GetInput();
    const Vector2 centre = rect->WorldRect().Center();
    switch (_clickStep) {
    case 0:
        input.FeedPointer(centre);
        if (input.GetMouseButton(engine::MouseButton::Left)) input.FeedMouseButton(engine::MouseButton::Left, false);
        _clickStep = 1;
        return;
    case 1:
        input.FeedPointer(centre);
        if (!IsWithin(_engine.Ui().Raycast(centre), target)) { // covered, or not taking the pointer yet
            _clickStep = 0;
            _nextClickAt = Now() + CLICK_RETRY;
            return;
        }
        input.FeedMouseButton(engine::MouseButton::Left, true);
        _clickStep = 2;
        return;
    default:
        input.FeedMouseButton(engine::MouseButton::Left, false);
        _clickStep = 0;
        _nextClickAt = Now() + CLICK_RETRY; // if the click led nowhere, try again a moment later
        return;
    }
}

// ---- the random form ----

void Autoplay::Chaos(engine::Scene& scene) {
    engine::Input& input = _engine.GetInput();
    const std::uint64_t frame = _engine.GetTime().FrameCount();
    for (auto it = _releases.begin(); it != _releases.end();) {
        if (it->frame > frame) {
            ++it;
            continue;
        }
        if (it->kind == 0) input.FeedKey(engine::Key(it->code), false);
        if (it->kind == 1) input.FeedMouseButton(engine::MouseButton(it->code), false);
        if (it->kind == 2) input.FeedGamepadButton(engine::GamepadButton(it->code), false);
        it = _releases.erase(it);
    }
    if (_random.Next(0, 100) >= CHAOS_CHANCE) return;

    const Vector2 size = _engine.ScreenSize();
    Vector2 at(float(_random.Next(0, std::max(int(size.x), 1))), float(_random.Next(0, std::max(int(size.y), 1))));
    // Half of the random points during a match lie on something that answers a click: a card or the knife.
    CardDealerManager* dealer = _dealer.Get();
    if (dealer && _player && dealer->_camera && _random.Next(0, 2) == 0) {
        std::vector<engine::Vector3> spots;
        for (const auto& entry : dealer->ActiveCards.Entries())
            spots.push_back(entry.second->GetTransform().Position());
        if (dealer->KnifeObject) spots.push_back(dealer->KnifeObject->GetTransform().Position());
        const engine::Vector3 s =
            dealer->_camera->WorldToScreenPoint(spots[std::size_t(_random.Next(0, int(spots.size())))]);
        if (s.z > 0.0f) at = Vector2(s.x, s.y);
    }
    const std::uint64_t until = frame + std::uint64_t(_random.Next(1, CHAOS_HOLD_MAX + 1));
    switch (_random.Next(0, 8)) {
    case 0:
        input.FeedPointer(at);
        break;
    case 1: {
        const int key = _random.Next(int(engine::Key::A), int(engine::Key::Count));
        input.FeedKey(engine::Key(key), true);
        _releases.push_back({until, 0, key});
        break;
    }
    case 2: { // a tap: down and up between the same two frames
        const auto key = engine::Key(_random.Next(int(engine::Key::A), int(engine::Key::Count)));
        input.FeedKey(key, true);
        input.FeedKey(key, false);
        break;
    }
    case 3:
    case 4: {
        // Quitting would end the run and a link would start the browser: the menu's Quit button and its
        // links are the places a random click may not land.
        if (OnForbiddenButton(scene, at)) break;
        const int button = _random.Next(0, int(engine::MouseButton::Count));
        input.FeedPointer(at);
        input.FeedMouseButton(engine::MouseButton(button), true);
        _releases.push_back({until, 1, button});
        break;
    }
    case 5:
        input.FeedFocusLost();
        break;
    case 6:
        input.FeedScroll(float(_random.Next(-3, 4)));
        break;
    default: {
        const int button = _random.Next(0, int(engine::GamepadButton::Count));
        input.FeedGamepadButton(engine::GamepadButton(button), true);
        _releases.push_back({until, 2, button});
        break;
    }
    }
}

} // namespace Vorlo::Bot
