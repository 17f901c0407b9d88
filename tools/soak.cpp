// durak_soak: a long headless run of the autoplay bot over many seeds, to find what only shows after
// thousands of matches: a stall, a card lost or doubled, a broken rule, memory that grows.
//
//   durak_soak [--bot N] [--random M] [--per-seed K] [--first-seed S] [--jobs J] [--data-dir DIR]
//
// N matches played by the bot through the mouse and the keys, then M with random presses besides (defaults
// 100 and 20), K matches per seed (default 10): each seed gets an engine of its own, from the menu through
// its matches to its teardown, seeds S, S+1, ... in turn. J worker processes share the seeds (default 1).
// Prints the figures (matches, stalls, rule breaks, card-conservation failures, frames, resident memory at
// the start, after the first seed, at the end and at its highest in each worker, wall time) and exits 1
// unless every match ended cleanly.
#include "content/scenes/SceneRegistry.h"
#include "engine/backend/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/platform/TemporaryDir.h"
#include "game/autoplay/Autoplay.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Scenes.h"
#include "game/shell/GameStart.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Settings {
    int bot{100};
    int random{20};
    int perSeed{10};
    std::uint64_t firstSeed{1};
    int jobs{1};
    std::string dataDir;
};

// What one worker saw; added up over workers.
struct Figures {
    std::int64_t requested{0};
    std::int64_t ended{0};
    std::int64_t stalls{0};
    std::int64_t ruleBreaks{0};
    std::int64_t cardFailures{0}; // seeds in which a card was lost or doubled
    std::int64_t unfinished{0};   // seeds whose run stopped before its last match (the frame limit)
    std::int64_t frames{0};
    std::int64_t rssStart{0}; // kB
    std::int64_t rssWarm{0};  // after the first seed: what a run needs
    std::int64_t rssEnd{0};
    std::int64_t rssPeak{0}; // the most it ever held, engines alive or not
    std::string problem;     // the first, in words
};

// A line of /proc/self/status in kB: VmRSS now, VmHWM the most so far.
std::int64_t StatusKb(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(field.size()));
    return 0;
}

std::int64_t ResidentKb() {
    return StatusKb("VmRSS:");
}

// One seed: an engine from the menu through `matches` matches to its teardown, as durak --headless
// --autoplay runs it.
void PlaySeed(const Settings& settings, std::uint64_t seed, int matches, bool random, Figures& figures) {
    engine::TemporaryDir config("durak-soak-");
    engine::EngineOptions options;
    options.seed = seed;
    options.paths.configDir = config.Path();
    options.paths.dataDir = settings.dataDir;
    engine::Engine engine(std::make_unique<engine::NullBackend>(), options);
    {
        Vorlo::Assets::Game::Scripts::Localization::UserSettings user(engine.Settings());
        content::RegisterScenes(engine.Scenes());
        Vorlo::Bot::AutoplayOptions play;
        play.matches = matches;
        play.random = random;
        play.seed = seed;
        Vorlo::Bot::Autoplay bot(engine, play);
        bot.Install();
        if (!engine.Scenes().LoadSceneNow(Vorlo::Root::Scenes::GameEntry)) {
            figures.problem = "the start-up scene did not load";
            ++figures.unfinished;
            return;
        }
        Vorlo::Root::GameStart::AutostartGame();
        // Far more than a match needs (the bot abandons one after MATCH_LIMIT_SECONDS).
        const auto limit = std::int64_t(matches) * std::int64_t(Vorlo::Bot::Autoplay::MATCH_LIMIT_SECONDS * 60 * 2);
        engine.Run(limit);
        Vorlo::Root::GameStart::Shutdown();

        const Vorlo::Bot::AutoplayReport& report = bot.Report();
        figures.requested += report.requested;
        figures.ended += report.matches;
        figures.stalls += report.stalls;
        figures.ruleBreaks += report.ruleBreaks;
        figures.cardFailures += report.cardsConserved ? 0 : 1;
        figures.unfinished += bot.Done() ? 0 : 1;
        figures.frames += std::int64_t(engine.GetTime().FrameCount());
        if (figures.problem.empty() && !report.problem.empty())
            figures.problem = fmt::format("seed {}: {}", seed, report.problem);
    }
}

// The worker's share: every jobs-th seed of the bot's part, then of the random part.
Figures Work(const Settings& settings, int worker) {
    Figures figures;
    figures.rssStart = ResidentKb();
    std::uint64_t seed = settings.firstSeed;
    int index = 0;
    bool first = true;
    for (const auto& [total, random] : {std::pair{settings.bot, false}, std::pair{settings.random, true}}) {
        for (int done = 0; done < total; done += settings.perSeed, ++seed, ++index) {
            if (index % settings.jobs != worker) continue;
            PlaySeed(settings, seed, std::min(settings.perSeed, total - done), random, figures);
            if (first) figures.rssWarm = ResidentKb();
            first = false;
        }
    }
    figures.rssEnd = ResidentKb();
    figures.rssPeak = StatusKb("VmHWM:");
    if (first) figures.rssWarm = figures.rssEnd;
    return figures;
}

std::string Serialise(const Figures& f) {
    return fmt::format("{} {} {} {} {} {} {} {} {} {} {}\n{}\n", f.requested, f.ended, f.stalls, f.ruleBreaks,
                       f.cardFailures, f.unfinished, f.frames, f.rssStart, f.rssWarm, f.rssEnd, f.rssPeak, f.problem);
}

bool Deserialise(const std::string& text, Figures& f) {
    std::istringstream in(text);
    in >> f.requested >> f.ended >> f.stalls >> f.ruleBreaks >> f.cardFailures >> f.unfinished >> f.frames >>
        f.rssStart >> f.rssWarm >> f.rssEnd >> f.rssPeak;
    if (!in) return false;
    in.ignore(1);
    std::getline(in, f.problem);
    return true;
}

template <class T> bool Number(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string Mb(std::int64_t kb) {
    return fmt::format("{:.1f} MB", double(kb) / 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
        bool ok = hasValue;
        if (arg == "--bot")
            ok = ok && Number(value, settings.bot) && settings.bot >= 0;
        else if (arg == "--random")
            ok = ok && Number(value, settings.random) && settings.random >= 0;
        else if (arg == "--per-seed")
            ok = ok && Number(value, settings.perSeed) && settings.perSeed >= 1;
        else if (arg == "--first-seed")
            ok = ok && Number(value, settings.firstSeed);
        else if (arg == "--jobs")
            ok = ok && Number(value, settings.jobs) && settings.jobs >= 1 && settings.jobs <= 64;
        else if (arg == "--data-dir")
            settings.dataDir = std::string(value);
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "usage: durak_soak [--bot N] [--random M] [--per-seed K] [--first-seed S] "
                                 "[--jobs J] [--data-dir DIR]\n");
            return 2;
        }
        ++i;
    }
    if (settings.dataDir.empty()) {
        // The build tree's data, one level above tools/.
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (auto found = engine::Paths::FindDataDir(exe.parent_path().parent_path()))
            settings.dataDir = found->string();
    }
    engine::Log::SetQuiet(true);

    const auto start = std::chrono::steady_clock::now();
    std::vector<Figures> workers(std::size_t(settings.jobs));
    if (settings.jobs == 1) {
        workers[0] = Work(settings, 0);
    } else {
        std::vector<std::pair<pid_t, int>> children; // pid, read end of its pipe
        for (int w = 0; w < settings.jobs; ++w) {
            int fds[2];
            if (pipe(fds) != 0) return 1;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const std::string text = Serialise(Work(settings, w));
                const bool written = write(fds[1], text.data(), text.size()) == ssize_t(text.size());
                _exit(written ? 0 : 1);
            }
            close(fds[1]);
            children.emplace_back(pid, fds[0]);
        }
        for (std::size_t w = 0; w < children.size(); ++w) {
            std::string text;
            char buffer[4096];
            for (ssize_t n; (n = read(children[w].second, buffer, sizeof buffer)) > 0;)
                text.append(buffer, std::size_t(n));
            close(children[w].second);
            int status = 0;
            waitpid(children[w].first, &status, 0);
            if (!Deserialise(text, workers[w])) {
                workers[w].problem = fmt::format("worker {} ended without its figures (status {})", w, status);
                ++workers[w].unfinished;
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    Figures total;
    for (const Figures& f : workers) {
        total.requested += f.requested;
        total.ended += f.ended;
        total.stalls += f.stalls;
        total.ruleBreaks += f.ruleBreaks;
        total.cardFailures += f.cardFailures;
        total.unfinished += f.unfinished;
        total.frames += f.frames;
        if (total.problem.empty()) total.problem = f.problem;
    }
    const int seeds = (settings.bot + settings.perSeed - 1) / settings.perSeed +
                      (settings.random + settings.perSeed - 1) / settings.perSeed;
    std::printf("soak: %d bot and %d random-input matches over %d seeds from %llu, %d per seed, %d %s\n", settings.bot,
                settings.random, seeds, static_cast<unsigned long long>(settings.firstSeed), settings.perSeed,
                settings.jobs, settings.jobs == 1 ? "process" : "processes");
    std::printf("soak: %lld ended, %lld stalls, %lld rule breaks, %lld seeds with a card lost or doubled, %lld "
                "runs cut short\n",
                static_cast<long long>(total.ended), static_cast<long long>(total.stalls),
                static_cast<long long>(total.ruleBreaks), static_cast<long long>(total.cardFailures),
                static_cast<long long>(total.unfinished));
    for (std::size_t w = 0; w < workers.size(); ++w)
        std::printf("soak: process %zu resident memory %s at the start, %s after its first seed, %s at the end, "
                    "%s at most\n",
                    w, Mb(workers[w].rssStart).c_str(), Mb(workers[w].rssWarm).c_str(), Mb(workers[w].rssEnd).c_str(),
                    Mb(workers[w].rssPeak).c_str());
    std::printf("soak: %lld frames (%.1f hours of play) in %.1f s\n", static_cast<long long>(total.frames),
                double(total.frames) / 60.0 / 3600.0, seconds);
    if (!total.problem.empty()) std::printf("soak: first problem: %s\n", total.problem.c_str());
    const bool clean = total.ended == settings.bot + settings.random && total.stalls == 0 && total.ruleBreaks == 0 &&
                       total.cardFailures == 0 && total.unfinished == 0;
    return std::fflush(stdout) == 0 && clean ? 0 : 1;
}
