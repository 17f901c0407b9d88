/*
 * Turns the argument vector into a filled Options, or into a ParseOutcome that says why the
 * program should stop. ParseCommandLine makes one pass over the arguments, taking values through
 * ParseNumber, ParseSize or as plain text, and then checks which options may stand together. It
 * opens nothing and prints nothing: messages travel back in the outcome, and main does the
 * printing. CheckScene is a second step, called once the scene is settled, because the list of
 * known scenes comes from the caller. An outcome without an exit code means carry on.
 */
#pragma once
// The durak command line: the options people and tools pass, parsed into one struct. Header-only so that
// the test binary can check the parser without the executable.
#include "game/settings/PlayerOptions.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The text is kept in step with the parser by hand: a new branch in ParseCommandLine needs its
// entry here, and a changed default needs its bracket changed. The raw string ends at the first
// closing parenthesis followed directly by a double quote, so that pair must not occur inside. It
// is printed with fputs, not as a format, which is why the bare % can stand.
inline constexpr const char* USAGE = R"(Usage: durak [options]

Play Durak against a soldier across a table in a wartime dugout. With no options the game opens a window
(as large and where it was when it last closed) and starts at the main menu.

Options (the default in brackets):
  --help               show this text and exit
  --version            show the version and the commit it was built from, and exit
  --scene NAME         start in this scene instead of the start-up flow [the start-up flow: the main menu]
  --headless           no window, no GL, no sound; a virtual clock of 1/60 s per frame [a window]
  --offscreen          real OpenGL without a window or display (SDL's offscreen video driver) [a window]
  --frames N           run N frames, then exit (0: start up and exit); with --seed, every run with the
                       same arguments gives the same frames [run until the window is closed]
  --screenshot FILE    save the last frame as a PNG picture (needs --frames, not --headless) [none]
  --size WxH           window size, e.g. 1280x720 (scaled down to fit a smaller screen); with --headless,
                       the size of the virtual screen [the size the window had last, else 1280x720;
                       headless 1920x1080]
  --fullscreen         start in fullscreen (Alt+Enter or F11 switch at any time) [as the window was last]
  --windowed           start in a window [as the window was last]
  --no-sound           play no sound [sound on]
  --seed N             fix every random draw and the frame step (1/60 s), so that a run can be repeated
                       [a random seed and the real clock]
  --data-dir DIR       read the game's data from DIR [data/ or ../share/durak/ beside the program, else
                       the install's share/durak/]
  --config-dir DIR     keep the settings in DIR [$XDG_CONFIG_HOME/durak, else ~/.config/durak]
  --verbose            also print the details of what the game does (window, controllers, paths) [off]
  --quiet              print only errors [off: information, warnings and errors]
  --autoplay [random|pad]  a bot plays the player's side through the mouse and the keys, from the menu through
                       the matches, and prints one line of results; "random" also presses random keys and
                       buttons at random points and times; "pad" plays through controller events alone
                       (hints and the story too, moved on with A).
                       Exits 0 only if every match ended, none stalled, no card was lost and no rule was broken. Without --config-dir the settings live in a
                       temporary directory [off]
  --matches N          with --autoplay: play N matches back to back; with --arena: N deals [1; 100 deals]
  --autoplay-hints     with --autoplay: keep the tutorial hints on (the bot dismisses each with a key) [off]
  --autoplay-story     with --autoplay: play with story mode on (results lead through the credits) [off]
  --option NAME=VALUE  set a player option for this run (the stored settings stay as they are): four-colour,
                       high-contrast, assist, explain-refusals (on/off), motion (full/reduced/off),
                       speed (normal/fast/fastest), ui-scale (75 to 200); may be given more than once [none]
  --record FILE        write the run's seed, scene, screen, settings and every input event with its frame
                       to FILE, and every 300 frames a hash of the match's state (the run takes the fixed
                       frame step) [none]
  --replay FILE        play a recorded run again through the same input path, from its seed, scene, screen
                       and settings, checking the state at every hash; the first frame that differs is
                       reported and the exit code is 1. Without --config-dir the settings live in a
                       temporary directory [none]
  --arena A B          no window and no game: opponent A plays opponent B over --matches N deals, each deal
                       twice with the seats swapped, and each side's rate of wins is printed with its 95 %
                       interval. Opponents: soldier, veteran, random, greedy [no arena]
  --review FILE        open a recorded match round by round (the game keeps the last one in
                       $XDG_DATA_HOME/durak/last-match.txt) [none]
  --opponent NAME      the soldier across the table plays as "soldier" or "veteran", for this run; the
                       choice in the settings is left as it is [the settings' choice, else soldier]

A value that begins with -- is taken for an option; write a file of such a name as ./--name.
Ctrl+C (SIGINT) or SIGTERM ends a run after the frame in progress: the autoplay summary is printed, temporary
files are removed, and the exit code is 128 + the signal's number (130, 143).

Files: the settings in $XDG_CONFIG_HOME/durak/settings.json (the window's size and place among them), a
controller mapping file of your own in $XDG_CONFIG_HOME/durak/gamecontrollerdb.txt, the log of the last
runs in $XDG_STATE_HOME/durak/durak.log (durak.log.1 the run before, and so on), screenshots (F2) in
$XDG_DATA_HOME/durak/screenshots/.
)";

// Holds what was asked for, not what the run will use: main later overwrites the scene, seed, size
// and settings directory in some modes. An empty string or an unset optional means the option was
// not given, so the checks at the end of the parser can tell a given value from a default.
struct Options {
    bool headless{false};
    bool offscreen{false};
    // Unset differs from 0: main hands the engine -1 when no number was given, and any number
    // given here also turns on the fixed frame step.
    std::optional<long long> frames;
    std::optional<unsigned long long> seed;
    std::string scene;
    std::string screenshot; // where to save the last frame; empty: none
    int width{1280};
    int height{720};
    // Width and height hold 1280x720 even when nobody asked for it; this flag tells a chosen size
    // from that default, so that a remembered window size or the headless 1920x1080 can apply.
    bool sizeGiven{false};
    std::optional<bool> fullscreen; // --fullscreen / --windowed; unset: windowed
    bool sound{true};
    std::string dataDir;
    std::string configDir;
    bool autoplay{false};       // the bot plays
    bool autoplayRandom{false}; // with random presses besides
    bool autoplayPad{false};    // through controller events alone
    // Stays optional because the default depends on the mode: main takes 1 for the bot and 100
    // deals for the arena. It also lets the parser refuse --matches when neither is on.
    std::optional<int> matches; // how many matches the bot plays; unset: 1
    bool autoplayHints{false};
    bool autoplayStory{false};
    // Kept as text because they are applied on top of the stored settings, which are not loaded
    // yet while parsing. A later entry is applied after an earlier one.
    std::vector<std::string> playerOptions; // --option NAME=VALUE, in the order given
    std::string record;                     // --record FILE
    std::string replay;                     // --replay FILE
    bool verbose{false};                    // --verbose: the details too
    bool quiet{false};                      // --quiet: errors only
    // Either empty or exactly two names; main reads elements 0 and 1 without checking the size.
    std::vector<std::string> arena;         // --arena A B: the two opponents; empty: no arena
    std::string opponent;                   // --opponent NAME; empty: as the settings say
    std::string review;                     // --review FILE
};

// With an exit code of 0 or 2 the caller prints the message and leaves; with none set the message
// is empty and Options is ready for use.
struct ParseOutcome {
    std::optional<int> exitCode; // set when the program should stop at once (0: --help or --version)
    std::string message;         // for standard output when the code is 0, else for standard error
};

// Succeeds only if the whole text is one number in range for T: "12x" stops at the x, "" has no
// digits, and a value too large for T reports an error. from_chars also takes no leading space or
// plus sign. After "12x" out already holds 12 although the result is false, so callers should
// parse into a local and copy it on success.
template <class T> bool ParseNumber(std::string_view text, T& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// "1280x720" (an upper-case X too); each side 1 to 16384.
inline bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first x, so "1280x720x2" leaves "720x2" for the height, which ParseNumber
    // refuses. With "1280x" the second substr starts at the end of the text and is empty, which is
    // refused too.
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    // Written only after both sides have passed, so a refused size leaves the caller's width and
    // height as they were.
    width = w;
    height = h;
    return true;
}

// Reads from left to right and returns at the first error, or at --help or --version, without
// looking at what follows. Options may then be partly filled, so the caller must look at the exit
// code before using it. Where a single-valued option is repeated the last one wins, while --option
// adds to its list.
inline ParseOutcome ParseCommandLine(int argc, const char* const* argv, Options& o, std::string_view version) {
    std::string_view optionForValue; // an option that stood where a value was expected
    // Builds every usage error, with exit code 2. For --frames --quiet the result reads "durak:
    // --frames needs a number of frames (0 or more), and --quiet is an option, not a value; see
    // durak --help". Each branch whose value() fails returns at once, so the remembered option
    // never leaks into a later message.
    auto fail = [&optionForValue](std::string text) {
        if (!optionForValue.empty()) text += ", and " + std::string(optionForValue) + " is an option, not a value";
        return ParseOutcome{2, "durak: " + text + "; see durak --help\n"};
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view v;
        // The next argument as this option's value. One that begins with -- is the next option: a value
        // forgotten before it must not swallow it (--scene --headless).
        auto value = [&] {
            // A missing value leaves i where it is and v empty; the caller must test the result
            // before reading v.
            if (i + 1 >= argc) return false;
            if (std::string_view(argv[i + 1]).starts_with("--")) {
                optionForValue = argv[i + 1];
                return false;
            }
            // Moving i here makes the loop skip the value, which would otherwise be looked up as
            // an option itself. The view points into argv and stays valid when v is set again.
            v = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            return {0, USAGE};
        } else if (arg == "--version") {
            return {0, "durak " + std::string(version) + "\n"};
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--offscreen") {
            o.offscreen = true;
        } else if (arg == "--frames") {
            long long n = 0;
            // A single dash does get through value(), so "-5" parses as a number and is turned
            // away by the n < 0 test.
            if (!value() || !ParseNumber(v, n) || n < 0) return fail("--frames needs a number of frames (0 or more)");
            o.frames = n;
        } else if (arg == "--seed") {
            unsigned long long n = 0;
            // The type is unsigned, and from_chars takes no minus sign for it, so "-1" is an error
            // and does not wrap round to a huge seed.
            if (!value() || !ParseNumber(v, n)) return fail("--seed needs a whole number");
            o.seed = n;
        } else if (arg == "--scene") {
            // An empty argument is refused because an empty string in Options means not given: the
            // option would otherwise be dropped without a word. The file and directory options
            // below do the same.
            if (!value() || v.empty()) return fail("--scene needs a scene name");
            o.scene = std::string(v);
        } else if (arg == "--screenshot") {
            if (!value() || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = std::string(v);
        } else if (arg == "--size") {
            // The fields can be passed directly because ParseSize leaves them alone when it fails.
            if (!value() || !ParseSize(v, o.width, o.height))
                return fail("--size needs a width and height such as 1280x720");
            o.sizeGiven = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--windowed") {
            o.fullscreen = false;
        } else if (arg == "--no-sound") {
            o.sound = false;
        } else if (arg == "--data-dir") {
            if (!value() || v.empty()) return fail("--data-dir needs a directory");
            o.dataDir = std::string(v);
        } else if (arg == "--config-dir") {
            if (!value() || v.empty()) return fail("--config-dir needs a directory");
            o.configDir = std::string(v);
        } else if (arg == "--autoplay") {
            o.autoplay = true;
            // The mode word is optional, so the next argument is taken only if it is exactly
            // "random" or "pad". Anything else stays for the loop: --autoplay --matches 3 goes on
            // normally, and --autoplay fast ends in "unknown option 'fast'".
            if (i + 1 < argc && std::string_view(argv[i + 1]) == "random") {
                o.autoplayRandom = true;
                ++i;
            } else if (i + 1 < argc && std::string_view(argv[i + 1]) == "pad") {
                o.autoplayPad = true;
                ++i;
            }
        } else if (arg == "--matches") {
            int n = 0;
            if (!value() || !ParseNumber(v, n) || n < 1) return fail("--matches needs a number of matches (1 or more)");
            o.matches = n;
        } else if (arg == "--autoplay-hints") {
            o.autoplayHints = true;
        } else if (arg == "--autoplay-story") {
            o.autoplayStory = true;
        } else if (arg == "--option") {
            // A throwaway target: the option is parsed here only to report a mistake before
            // anything opens, and main parses the stored text again over the real settings,
            // ignoring the result of that second call.
            Vorlo::Assets::Game::Scripts::Localization::PlayerOptions check;
            if (!value() || !Vorlo::Assets::Game::Scripts::Localization::ParsePlayerOption(v, check))
                return fail("--option needs NAME=VALUE, e.g. speed=fastest (see --help)");
            o.playerOptions.emplace_back(v);
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--record") {
            if (!value() || v.empty()) return fail("--record needs a file name");
            o.record = std::string(v);
        } else if (arg == "--replay") {
            if (!value() || v.empty()) return fail("--replay needs a file name");
            o.replay = std::string(v);
        } else if (arg == "--arena") {
            std::string_view a;
            // The order matters: a must take the first name before the second value() overwrites
            // v. The names themselves are not checked here.
            if (!value() || (a = v).empty() || !value() || v.empty())
                return fail("--arena needs two opponents, e.g. --arena soldier random");
            o.arena = {std::string(a), std::string(v)};
        } else if (arg == "--review") {
            if (!value() || v.empty()) return fail("--review needs a file name");
            o.review = std::string(v);
        } else if (arg == "--opponent") {
            if (!value() || (v != "soldier" && v != "veteran")) return fail("--opponent needs soldier or veteran");
            o.opponent = std::string(v);
        } else {
            return fail("unknown option '" + std::string(arg) + "'");
        }
    }
    // The checks from here on run after the loop, so the order of the options does not matter:
    // --matches 3 --autoplay passes as well as the reverse.
    if (!o.autoplay && o.arena.empty() && o.matches) return fail("--matches needs --autoplay or --arena");
    if (!o.autoplay && (o.autoplayHints || o.autoplayStory))
        return fail("--autoplay-hints and --autoplay-story need --autoplay");
    // main puts the review scene into the same field that --scene fills, so a scene given besides
    // would be lost.
    if (!o.review.empty() && (!o.scene.empty() || o.autoplay || !o.replay.empty() || !o.arena.empty()))
        return fail("--review opens its own screen: it excludes --scene, --autoplay, --replay and --arena");
    // main returns right after the arena's report, before it reaches the code for tapes, scenes or
    // the bot.
    if (!o.arena.empty() && (o.autoplay || !o.replay.empty() || !o.record.empty() || !o.scene.empty()))
        return fail("--arena plays no game: it excludes --autoplay, --replay, --record and --scene");
    if (o.headless && o.offscreen) return fail("--headless and --offscreen exclude each other");
    if (o.verbose && o.quiet) return fail("--verbose and --quiet exclude each other");
    // The tape's seed, scene and size overwrite these fields in main, so values given by hand
    // would have no effect. Testing o.seed asks whether one was given, so --seed 0 counts.
    if (!o.replay.empty() && (o.autoplay || o.seed || !o.scene.empty() || o.sizeGiven || !o.record.empty()))
        return fail("--replay takes the seed, the scene, the size and the input from its file: it excludes --seed, "
                    "--scene, --size, --autoplay and --record");
    // The picture is saved through the SDL backend, and a headless run has none: main's pointer to
    // it stays null.
    if (!o.screenshot.empty() && o.headless)
        return fail("--screenshot needs graphics: use --offscreen, not --headless");
    // main dereferences frames whenever a screenshot is wanted and relies on this check. With
    // --frames 60 it saves frame 60, or an earlier one if the bot finishes first.
    if (!o.screenshot.empty() && (!o.frames || *o.frames < 1))
        return fail("--screenshot needs --frames N (1 or more): the frame to save");
    return {};
}

// The scene asked for with --scene must be one of the game's scenes; checked before anything is opened,
// so that a mistyped name costs no window. An error outcome (exit code 2) names the scenes there are.
inline ParseOutcome CheckScene(const Options& o, const std::vector<std::string>& known) {
    // An empty name passes, since it stands for the start-up flow. main calls this again once a
    // tape has replaced the scene, and then uses only the exit code.
    if (o.scene.empty() || std::find(known.begin(), known.end(), o.scene) != known.end()) return {};
    std::string list;
    for (const std::string& name : known)
        list += (list.empty() ? "" : ", ") + name;
    return {2, "durak: no scene is named '" + o.scene + "' (there are " + list + "); see durak --help\n"};
}

} // namespace app
