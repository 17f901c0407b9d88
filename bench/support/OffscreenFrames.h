#pragma once
// What the drawing benchmarks share: an engine on the SDL backend's offscreen driver (the real GL driver,
// no window) with the sound off, quiet logs and a fixed seed, and a frame timed with the GPU's work inside
// it: glFinish waits for the drawing that a GL driver queues.
#include "engine/backend/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// Seconds over a number of frames.
struct Measured {
    double seconds{0};
    long long frames{0};
    void Add(double frameSeconds) {
        seconds += frameSeconds;
        ++frames;
    }
    [[nodiscard]] double PerFrame() const { return frames > 0 ? seconds / double(frames) : 0.0; }
};

// Single frames' seconds, for their median: one frame slowed by a neighbour on the machine moves a mean,
// not a median.
class Samples {
public:
    void Add(double seconds) { _seconds.push_back(seconds); }
    [[nodiscard]] std::size_t Count() const { return _seconds.size(); }
    [[nodiscard]] double Median() const {
        if (_seconds.empty()) return 0.0;
        std::vector<double> sorted = _seconds;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t mid = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[mid] : 0.5 * (sorted[mid - 1] + sorted[mid]);
    }

private:
    std::vector<double> _seconds;
};

struct OffscreenEngine {
    std::unique_ptr<engine::Engine> engine; // null when no GL context could be made
    engine::SdlBackend* sdl{nullptr};       // the engine's backend
    std::string error;                      // why there is no engine
};

// The settings go to `configDir` when one is given, so that a benchmark never touches the player's. A
// `frameStep` above 0 makes every frame that many seconds of game time (the game's --seed runs take 1/60 s),
// so that a benchmark can play up to a moment in fast, cleared frames and still find the same moment.
inline OffscreenEngine MakeOffscreenEngine(int width, int height, const std::string& configDir = {},
                                           double frameStep = 0.0) {
    engine::Log::SetQuiet(true);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlBackendOptions video;
    video.offscreen = true;
    video.width = width;
    video.height = height;
    video.sound = false;
    video.frameStep = frameStep;
    OffscreenEngine made;
    auto backend = engine::SdlBackend::Create(video, made.error);
    if (!backend) return made;
    made.sdl = backend.get();
    engine::EngineOptions options;
    options.seed = 1;
    if (!configDir.empty()) options.paths.configDir = configDir;
    made.engine = std::make_unique<engine::Engine>(std::move(backend), options);
    made.sdl->Attach(*made.engine);
    // Without the game's data every surface would be drawn by the cheap magenta stand-in: no figure at all
    // is better than a wrong one.
    static constexpr std::array<std::string_view, 1> GLSL = {".glsl"};
    if (made.engine->GetResources().Locate("Shaders/Standard", GLSL).status != engine::ResourceStatus::Found) {
        made.error = "no game data under " + made.engine->GetResources().Root().string() +
                     " (run the benchmark from its build directory)";
        made.engine.reset();
        made.sdl = nullptr;
    }
    return made;
}

// One frame, the engine's step and the GPU's work, in seconds.
inline double TimedFrame(engine::Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    engine.Step();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace bench
