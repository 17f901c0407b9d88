// The durak executable: parses the command line, picks a backend, registers the scenes and runs frames.
#include "app/BuildCommit.h"
#include "app/CommandLine.h"
#include "content/AssetCatalog.h"
#include "content/scenes/ControllerNoticeUi.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/backend/NullBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/backend/WindowSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputTape.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/Paths.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TemporaryDir.h"
#include "game/arena/Arena.h"
#include "game/autoplay/Autoplay.h"
#include "game/match/MatchStateHash.h"
#include "game/review/MatchArchive.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MatchRecord.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"
#include "game/stats/PlayerStatistics.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Flushes standard output and says so on standard error when what was printed did not arrive (a full disk,
// a closed pipe): a summary that was never written must not pass for one that was.
bool FlushStandardOutput() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "durak: could not write to standard output: %s\n", std::strerror(errno));
    return false;
}

using Vorlo::Assets::Game::Scripts::Localization::UserSettings;

// The user settings a tape starts from, by name: a replay must read the same hints, story, volume,
// language and opponent the recorded run did.
std::vector<std::pair<std::string, std::string>> TapeSettings(const UserSettings& settings) {
    return {{"HintOn", settings.HintOn() ? "1" : "0"},
            {"StoryOn", settings.StoryOn() ? "1" : "0"},
            {"SoundVolume", fmt::format("{}", settings.SoundVolume())},
            {"LanguageKey", std::to_string(settings.LanguageKey())},
            {"Opponent", settings.VeteranOn() ? "1" : "0"},
            {"Options", Vorlo::Assets::Game::Scripts::Localization::FormatPlayerOptions(settings.Options())}};
}

// Puts the tape's settings in place; a name this version does not know is left aside with a warning.
void RestoreTapeSettings(UserSettings& settings, const engine::TapeStart& start) {
    for (const auto& [name, value] : start.settings) {
        int number = 0;
        float fraction = 0;
        if (name == "HintOn" && app::ParseNumber(value, number))
            settings.SetHintOn(number == 1);
        else if (name == "StoryOn" && app::ParseNumber(value, number))
            settings.SetStoryOn(number == 1);
        else if (name == "SoundVolume" && app::ParseNumber(value, fraction))
            settings.SetSoundVolume(fraction);
        else if (name == "LanguageKey" && app::ParseNumber(value, number))
            settings.SetLanguageKey(number);
        else if (name == "Opponent" && app::ParseNumber(value, number))
            settings.UseVeteranForThisRun(number == 1);
        else if (auto o = settings.Options(); name == "Options" && ParsePlayerOptionList(value, o))
            settings.UseOptionsForThisRun(o);
        else
            std::fprintf(stderr, "durak: the replay's setting %s %s is not one of this version's; left as it is\n",
                         name.c_str(), value.c_str());
    }
}

// "0.1.0 (commit 1a2b3c4d5e6f)": what --version prints after the name, and the log's first line.
const std::string VERSION_LINE = std::string(DURAK_VERSION) + " (commit " + app::BUILD_COMMIT + ")";

// Starts this run's log file in the state directory, and writes at its top what a bug report needs first;
// the backend adds the video driver and GL renderer and the audio device as it opens them.
void StartRunLog(const engine::Paths& paths, int argc, char** argv) {
    std::string error =
        paths.StateDir().empty() ? "no state directory" : engine::Paths::CreateDirectories(paths.StateDir());
    if (error.empty()) error = engine::Log::OpenRunLog(paths.StateDir());
    if (!error.empty()) {
        engine::Log::Warning("no log file: {}", error);
        return;
    }
    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += std::string(" ") + argv[i];
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "";
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", &utc);
    engine::Log::Info("durak {}, started {}{}{}", VERSION_LINE, stamp,
                      arguments.empty() ? "" : ", arguments:", arguments);
    engine::Log::Info("log: {}", (paths.StateDir() / engine::Log::RUN_LOG_NAME).string());
}

// Whether this run's window is remembered for the next one: a player's run in a real window, not a tool's
// run of a set number of frames, nor the bot's or a replay's.
bool RemembersWindow(const app::Options& options, bool replaying) {
    return !options.headless && !options.offscreen && !options.frames && !options.autoplay && !replaying;
}

} // namespace

int main(int argc, char** argv) {
    app::Options options;
    app::ParseOutcome parsed = app::ParseCommandLine(argc, argv, options, VERSION_LINE);
    if (!parsed.exitCode) parsed = app::CheckScene(options, content::SceneNames());
    if (parsed.exitCode) {
        std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
        if (*parsed.exitCode == 0 && !FlushStandardOutput()) return 1;
        return *parsed.exitCode;
    }
    if (!options.arena.empty()) {
        // The arena needs no window, no data and no settings: it plays the rules alone.
        Vorlo::Arena::ArenaOptions arena;
        arena.first = options.arena[0];
        arena.second = options.arena[1];
        arena.deals = options.matches.value_or(100);
        arena.seed = options.seed.value_or(1);
        arena.threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
        const Vorlo::Arena::ArenaReport report = Vorlo::Arena::RunArena(arena);
        if (!report.problem.empty()) {
            std::fprintf(stderr, "durak: arena: %s\n", report.problem.c_str());
            return report.matches == 0 ? 2 : 1;
        }
        std::fputs(report.Lines(arena).c_str(), stdout);
        return FlushStandardOutput() ? 0 : 1;
    }
    if (!options.review.empty()) {
        std::string error;
        Vorlo::Root::LastMatch::Record = Vorlo::Review::MatchArchive::Read(options.review, error);
        if (!Vorlo::Root::LastMatch::Record) {
            std::fprintf(stderr, "durak: cannot review %s\n", error.c_str());
            return 1;
        }
        options.scene = Vorlo::Root::Scenes::REVIEW;
    }
    // A replay starts from what its tape says: the seed, the scene, the screen and (below) the settings.
    std::optional<engine::Tape> tape;
    if (!options.replay.empty()) {
        std::string error;
        tape = engine::ReadTape(options.replay, error);
        if (tape) {
            options.seed = tape->start.seed;
            options.scene = tape->start.scene;
            options.width = tape->start.width;
            options.height = tape->start.height;
            if (app::CheckScene(options, content::SceneNames()).exitCode)
                error = options.replay + " names a scene the game does not have: " + options.scene;
        }
        if (!error.empty()) {
            std::fprintf(stderr, "durak: cannot replay %s\n", error.c_str());
            return 1;
        }
        if (tape->start.version != DURAK_VERSION)
            std::fprintf(stderr, "durak: %s was recorded by version %s and this is %s; it may go another way\n",
                         options.replay.c_str(), tape->start.version.c_str(), DURAK_VERSION);
    }
    // Every run has a seed, drawn when none was given, so that a crash report can name it. A run fixed by
    // --seed or --frames, and every recorded or replayed run, takes the fixed frame step, so that the same
    // arguments give the same frames.
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    const bool fixedStep = options.seed || options.frames || !options.record.empty() || tape;
    if (options.verbose) engine::Log::SetStderrLevel(engine::LogLevel::Debug);
    if (options.quiet) engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::PathOptions pathOptions;
    pathOptions.dataDir = options.dataDir;
    pathOptions.installedDataDir = DURAK_INSTALL_DATADIR;
    engine::WindowPlacement window{options.width, options.height};
    {
        // A headless run (tests, soaks, CI) writes no log file: it has no window or sound to report, and
        // thousands of them must not push a player's own runs out of the kept logs.
        if (!options.headless) StartRunLog(engine::Paths(pathOptions), argc, argv);
        const engine::Paths paths(pathOptions);
        engine::Log::Debug("data directory: {}", paths.DataDir().string());
        engine::CrashContext crash;
        crash.version = DURAK_VERSION;
        crash.arguments.assign(argv, argv + argc);
        crash.seed = seed;
        crash.stateDir = paths.StateDir();
        engine::CrashReport::Install(crash);

        // Without its data the game would start with magenta stand-ins and no sound: refuse at once instead.
        const std::string problem = content::DataDirProblem(paths.DataDir());
        if (!problem.empty()) {
            if (paths.DataDir().empty())
                std::fputs("durak: no game data was found next to the program (looked for data/ and "
                           "../share/durak/); name the data directory with --data-dir DIR\n",
                           stderr);
            else
                std::fprintf(stderr,
                             "durak: the game's data directory %s %s; build the game (scripts/build) or name a "
                             "complete data directory with --data-dir DIR\n",
                             paths.DataDir().c_str(), problem.c_str());
            return 1;
        }
    }
    // The bot's run and a replay keep the player's own settings out of it: a private directory, removed at
    // the end.
    std::unique_ptr<engine::TemporaryDir> botConfig;
    if ((options.autoplay || tape) && options.configDir.empty()) {
        botConfig = std::make_unique<engine::TemporaryDir>(tape ? "durak-replay-" : "durak-autoplay-");
        if (botConfig->Path().empty()) {
            std::fputs("durak: no temporary directory for the run's settings; give one with --config-dir\n", stderr);
            return 1;
        }
        options.configDir = botConfig->Path();
    }
    engine::PathOptions settingsPaths = pathOptions;
    settingsPaths.configDir = options.configDir;
    const bool remembersWindow = RemembersWindow(options, tape.has_value());
    if (remembersWindow) {
        // Read before the window opens; the engine's own store (below) keeps the same file from then on.
        const engine::SettingsStore stored(engine::Paths(settingsPaths).ConfigDir());
        const engine::WindowPlacement remembered = engine::WindowSettings::Read(stored, window);
        // What the command line says wins over what was remembered.
        if (!options.sizeGiven) window = remembered;
        window.x = remembered.x;
        window.y = remembered.y;
        window.display = remembered.display;
        window.fullscreen = options.fullscreen.value_or(remembered.fullscreen);
    }

    std::unique_ptr<engine::Backend> backend;
    engine::SdlBackend* sdl = nullptr;
    if (options.headless) {
        backend = std::make_unique<engine::NullBackend>(
            engine::NullBackend::DEFAULT_STEP, tape || options.sizeGiven
                                                   ? engine::Vector2(float(options.width), float(options.height))
                                                   : engine::Vector2(1920, 1080));
    } else {
        engine::SdlBackendOptions video;
        video.offscreen = options.offscreen;
        video.width = window.width;
        video.height = window.height;
        video.x = window.x;
        video.y = window.y;
        video.display = window.display;
        video.fullscreen = remembersWindow ? window.fullscreen : options.fullscreen.value_or(false);
        video.sound = options.sound;
        if (fixedStep) video.frameStep = engine::NullBackend::DEFAULT_STEP;
        std::string error;
        auto opened = engine::SdlBackend::Create(video, error);
        if (!opened) {
            std::fprintf(stderr, "durak: %s\n", error.c_str());
            return 1;
        }
        sdl = opened.get();
        backend = std::move(opened);
    }

    // SDL has installed its own handlers by now (a window or offscreen); these take their place, so that an
    // interrupted run ends the same way in every mode.
    engine::QuitSignals::Install();

    engine::EngineOptions engineOptions;
    engineOptions.seed = seed;
    engineOptions.paths = settingsPaths;
    engine::Engine engine(std::move(backend), engineOptions);
    engine::Log::Info("settings: {}", engine.Settings().FilePath().string());
    engine.afterInputHooks.push_back([&engine] {
        engine::CrashReport::SetFrame(engine.GetTime().FrameCount());
        if (engine::QuitSignals::Received()) engine.RequestQuit();
    });
    if (sdl) sdl->Attach(engine);
    // The user's settings, before any scene reads them; they end before the engine and its store.
    UserSettings settings(engine.Settings());
    // The statistics of the player's matches; the bot's and a replay's stay in their private directory.
    const std::filesystem::path statisticsDir =
        options.autoplay || tape ? std::filesystem::path(options.configDir) : engine.GetPaths().UserDataDir();
    std::optional<Vorlo::PlayerStatistics> statistics;
    if (!statisticsDir.empty()) statistics.emplace(statisticsDir);
    Vorlo::Review::MatchArchive::SetDirectory(statisticsDir); // the last match, for durak --review
    if (tape) RestoreTapeSettings(settings, tape->start);
    if (!options.opponent.empty()) settings.UseVeteranForThisRun(options.opponent == "veteran");
    if (!options.playerOptions.empty()) {
        auto chosen = settings.Options();
        for (const std::string& option : options.playerOptions)
            (void)ParsePlayerOption(option, chosen); // checked when the command line was read
        settings.UseOptionsForThisRun(chosen);
    }
    content::RegisterScenes(engine.Scenes());

    // The bot writes the settings of its run before the first scene reads them.
    std::unique_ptr<Vorlo::Bot::Autoplay> bot;
    if (options.autoplay) {
        Vorlo::Bot::AutoplayOptions play;
        play.matches = options.matches.value_or(1);
        play.random = options.autoplayRandom;
        play.pad = options.autoplayPad;
        play.hints = options.autoplayHints;
        play.story = options.autoplayStory;
        play.seed = seed;
        bot = std::make_unique<Vorlo::Bot::Autoplay>(engine, play);
        bot->Install();
    }
    // The game starts in the launch scene, as if it had been opened there, and the start-up flow takes it
    // from there: the menu for "GameEntry", a fresh match for "SampleScene", nothing for other scenes.
    const std::string scene = options.scene.empty() ? Vorlo::Root::Scenes::GameEntry : options.scene;
    const engine::StateHash stateHash = [&engine] { return Vorlo::Root::Durak::MatchStateHash::Of(engine); };
    std::unique_ptr<engine::TapeRecorder> recorder;
    if (!options.record.empty()) {
        engine::TapeStart start{
            DURAK_VERSION, seed, scene, int(engine.ScreenSize().x), int(engine.ScreenSize().y), TapeSettings(settings)};
        recorder = std::make_unique<engine::TapeRecorder>(engine, options.record, start, stateHash);
        if (!recorder->Ok()) {
            std::fprintf(stderr, "durak: cannot record: %s\n", recorder->Error().c_str());
            return 1;
        }
    }
    if (!engine.Scenes().LoadSceneNow(scene)) return 1;
    if (sdl) content::BuildControllerNotice(engine.Scenes().ActiveScene()); // only a real platform has pads
    Vorlo::Root::GameStart::AutostartGame();
    std::unique_ptr<engine::TapePlayer> player;
    if (tape) player = std::make_unique<engine::TapePlayer>(engine, std::move(*tape), stateHash);
    bool saved = false;
    if (!options.screenshot.empty()) {
        // The last frame: frame N, or the one in which the bot finished its matches before that.
        const auto last = std::uint64_t(*options.frames);
        engine.afterRenderHooks.push_back([&engine, sdl, &saved, &options, &bot, last] {
            const bool botDone = bot && bot->Done();
            if (!saved && (engine.GetTime().FrameCount() == last || botDone))
                saved = sdl->SaveFrame(options.screenshot);
        });
    }
    engine.Run(options.frames.value_or(-1));
    Vorlo::Root::GameStart::Shutdown();
    if (remembersWindow && sdl) {
        engine::WindowSettings::Write(engine.Settings(), sdl->Placement());
        if (!engine.Settings().Save()) engine::Log::Warning("the window's size and place were not kept");
    }
    int code = 0;
    if (!options.screenshot.empty() && !saved) {
        std::fprintf(stderr, "durak: the screenshot %s was not written\n", options.screenshot.c_str());
        code = 1;
    }
    if (bot) {
        const Vorlo::Bot::AutoplayReport& report = bot->Report();
        if (!report.problem.empty()) std::fprintf(stderr, "durak: autoplay: %s\n", report.problem.c_str());
        if (!bot->Done())
            std::fprintf(stderr, "durak: autoplay stopped after %llu frames with %d of %d matches ended\n",
                         static_cast<unsigned long long>(engine.GetTime().FrameCount()), report.matches,
                         report.requested);
        std::fflush(stderr);
        std::fprintf(stderr, "%s\n", report.ShellingLine().c_str()); // for people: the summary line stays alone
        std::fflush(stderr);
        std::printf("%s\n", report.Line().c_str());
        if (!FlushStandardOutput() || !report.Passed()) code = 1;
    }
    if (recorder && !recorder->Finish()) {
        std::fprintf(stderr, "durak: the recording %s\n", recorder->Error().c_str());
        code = 1;
    }
    if (player) {
        std::printf("%s\n", player->Report().c_str());
        if (!FlushStandardOutput() || player->Diverged()) code = 1;
        if (!player->Finished() && !player->Diverged() && !options.frames) {
            std::fprintf(stderr, "durak: the replay stopped before the end of its tape\n");
            code = 1;
        }
    }
    if (engine::QuitSignals::Received()) {
        std::fprintf(stderr, "durak: stopped by a signal (%s) after %llu frames\n",
                     strsignal(engine::QuitSignals::Received()),
                     static_cast<unsigned long long>(engine.GetTime().FrameCount()));
        code = engine::QuitSignals::ExitCode();
    }
    return code;
}
