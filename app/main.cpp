// The durak executable: parses the command line, picks a backend, registers the scenes and runs frames.
#include "content/scenes/SceneRegistry.h"
#include "engine/backend/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* USAGE = R"(Usage: durak [options]

Play Durak against a soldier across a table in a wartime dugout.

Options:
  --help               show this text and exit
  --version            show the version and exit
  --scene NAME         start in this scene instead of the start-up flow
  --headless           no window, no GL, no sound; a virtual clock of 1/60 s per frame
  --frames N           run N frames, then exit
  --seed N             fix every random draw, so that a run can be repeated
)";

struct Options {
    bool headless { false };
    std::optional<long long> frames;
    std::optional<unsigned long long> seed;
    std::string scene;
};

template <class T> bool ParseNumber(std::string_view text, T& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Returns an exit code when the program should stop at once.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("durak %s\n", DURAK_VERSION);
            return 0;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            long long n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0) {
                std::fprintf(stderr, "durak: --frames needs a number of frames; see durak --help\n");
                return 2;
            }
            o.frames = n;
        } else if (arg == "--seed") {
            unsigned long long n = 0;
            if (!value(v) || !ParseNumber(v, n)) {
                std::fprintf(stderr, "durak: --seed needs a whole number; see durak --help\n");
                return 2;
            }
            o.seed = n;
        } else if (arg == "--scene") {
            if (!value(v) || v.empty()) {
                std::fprintf(stderr, "durak: --scene needs a scene name; see durak --help\n");
                return 2;
            }
            o.scene = std::string(v);
        } else {
            std::fprintf(stderr, "durak: unknown option '%s'; see durak --help\n", argv[i]);
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto code = Parse(argc, argv, options)) return *code;

    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engine::Engine engine(std::make_unique<engine::NullBackend>(), engineOptions);
    content::RegisterScenes(engine.Scenes());
    const std::string scene = options.scene.empty() ? "Boot" : options.scene;
    if (!engine.Scenes().LoadSceneNow(scene)) return 1;
    engine.Run(options.frames.value_or(0));
    return 0;
}
