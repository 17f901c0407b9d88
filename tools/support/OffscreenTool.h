#pragma once
// What the picture-taking tools share: the SDL backend's offscreen driver on a virtual clock of 1/60 s a
// frame (so that every run catches the same moments), an engine on it, and a shot saved as the frame drawn
// and as the same frame box-averaged to the game's 144 rows.
#include "engine/backend/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/gfx/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tools {

// With `drawAll` false only the frames asked for (drawNext) are drawn and nothing is swapped, which lets
// a tool play minutes of a match in seconds on a software GL driver.
class FixedStepBackend final : public engine::Backend {
public:
    FixedStepBackend(std::unique_ptr<engine::SdlBackend> inner, bool drawEveryFrame)
        : sdl(std::move(inner)), drawAll(drawEveryFrame) {}
    bool PollEvents(engine::Input& input) override { return sdl->PollEvents(input); }
    double FrameSeconds() override { return 1.0 / 60.0; }
    void Render(engine::Engine& e) override {
        if (drawAll || drawNext) sdl->Render(e);
    }
    void EndFrame() override {
        if (drawAll) sdl->EndFrame();
    }
    engine::AudioMixer& Mixer() override { return sdl->Mixer(); }
    bool HasGraphics() const override { return true; }
    engine::Vector2 ScreenSize() const override { return sdl->ScreenSize(); }

    std::unique_ptr<engine::SdlBackend> sdl;
    bool drawAll;
    bool drawNext{false};
};

struct OffscreenTool {
    std::unique_ptr<engine::Engine> engine; // null when no GL context could be made (reported)
    engine::SdlBackend* sdl{nullptr};
    FixedStepBackend* stepper{nullptr};
};

// A 1280 x 720 offscreen engine with the sound off; `tool` names the program in the error it prints.
inline OffscreenTool OpenOffscreen(const char* tool, engine::EngineOptions options, bool drawEveryFrame = true) {
    engine::SdlBackendOptions video;
    video.offscreen = true;
    video.sound = false;
    video.width = 1280;
    video.height = 720;
    std::string error;
    auto sdl = engine::SdlBackend::Create(video, error);
    OffscreenTool made;
    if (!sdl) {
        std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
        return made;
    }
    made.sdl = sdl.get();
    auto stepper = std::make_unique<FixedStepBackend>(std::move(sdl), drawEveryFrame);
    made.stepper = stepper.get();
    made.engine = std::make_unique<engine::Engine>(std::move(stepper), options);
    made.sdl->Attach(*made.engine);
    return made;
}

// The frame box-averaged to `rows` rows of square blocks and blown up again: how the game's pixelation
// shows it.
inline engine::Image BoxPixelated(const engine::Image& frame, int rows) {
    const int block = std::max(1, frame.height / rows);
    engine::Image out(frame.width, frame.height);
    for (int by = 0; by < frame.height; by += block)
        for (int bx = 0; bx < frame.width; bx += block) {
            int sum[4] = {0, 0, 0, 0}, n = 0;
            for (int y = by; y < std::min(by + block, frame.height); ++y)
                for (int x = bx; x < std::min(bx + block, frame.width); ++x, ++n)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += frame.Pixel(x, y)[c];
            for (int y = by; y < std::min(by + block, frame.height); ++y)
                for (int x = bx; x < std::min(bx + block, frame.width); ++x)
                    for (int c = 0; c < 4; ++c)
                        out.Pixel(x, y)[c] = std::uint8_t(sum[c] / n);
        }
    return out;
}

// Runs `frames` frames and saves the last as OUT/NAME.png and OUT/NAME-px.png (BoxPixelated at 144 rows).
// False, with the reason printed, when no frame came or a file could not be written.
inline bool SaveShot(const char* tool, OffscreenTool& run, const std::filesystem::path& out, const char* name,
                     int frames) {
    engine::Engine& engine = *run.engine;
    std::optional<engine::Image> frame;
    const std::uint64_t last = engine.GetTime().FrameCount() + std::uint64_t(frames);
    engine.afterRenderHooks.assign(1, [&] {
        if (engine.GetTime().FrameCount() == last) frame = run.sdl->ReadFrame();
    });
    engine.StepFrames(frames);
    engine.afterRenderHooks.clear();
    if (!frame) {
        std::fprintf(stderr, "%s: no frame for %s\n", tool, name);
        return false;
    }
    const std::string base = (out / name).string();
    if (engine::SavePng(*frame, base + ".png") && engine::SavePng(BoxPixelated(*frame, 144), base + "-px.png"))
        return true;
    std::fprintf(stderr, "%s: could not write %s.png\n", tool, base.c_str());
    return false;
}

} // namespace tools
