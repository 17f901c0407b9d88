#pragma once
// The real platform: an SDL2 window with an OpenGL 3.3 core context (or, offscreen, SDL's offscreen video
// driver: a real GL context and no display), the SDL_mixer sound, and mouse, keyboard and game
// controllers fed into engine::Input (pointer origin at the bottom left, in drawable pixels).
//
// Controllers go through SDL's game controller API and may come and go at any time: each one connected
// is opened and named in the log, the latest one still connected is the one Input reports (its kind picks
// the button names on screen), and what a controller held is released when it goes. The mappings of
// controllers SDL does not know come from the community database when one is installed (a system copy,
// then the data directory's), then from the player's own gamecontrollerdb.txt in the config directory,
// which wins; SDL itself also reads the file SDL_GAMECONTROLLERCONFIG_FILE names.
//
// The window is resizable and HiDPI-aware (ScreenSize is the drawable size in pixels). A window larger than
// the display's usable area opens scaled down to fit it, with the asked aspect. The drawable size is read
// from the window after every change (X11: from the X server, which without a window manager can leave
// a window unchanged where SDL assumes it was resized), so the picture is laid out for the window that
// really is on screen. Vsync is adaptive
// where the driver offers it, else on; with vsync off or unavailable, frames are capped at
// Time::TargetFrameRate (60 when unset). Offscreen frames are not paced. Alt+Enter and F11 toggle
// fullscreen, F2 saves a screenshot into the screenshots directory. A minimised or 1x1 window keeps the
// frame loop running without drawing. Closing the window ends the loop; losing focus releases every
// held input.
#include "engine/audio/AudioMixer.h"
#include "engine/backend/Backend.h"
#include "engine/backend/WindowSettings.h"
#include "engine/gfx/Image.h"
#include "engine/input/Input.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct SDL_Window;

namespace engine {

class GlRenderer;

// The largest size of the asked aspect that fits an area (the display's usable part): a size that fits
// stays as it is. An empty area leaves the size alone; each side stays at least 1.
[[nodiscard]] std::pair<int, int> FitWindowSize(int width, int height, int areaWidth, int areaHeight);

struct SdlBackendOptions {
    bool offscreen{false}; // SDL's offscreen driver: GL without a display
    int width{1280};       // window size in screen coordinates (pixels offscreen); fitted to the display
    int height{720};
    std::optional<int> x; // the window's top left corner on the desktop (a remembered place); unset: centred
    std::optional<int> y;
    int display{0};         // the display it opens on (fullscreen too); one that is gone: the primary
    bool fullscreen{false}; // borderless at the desktop's resolution
    bool vsync{true};
    double frameStep{0}; // seconds of game time per frame, whatever the clock says; 0: the real clock.
                         // A fixed step makes a run repeatable; a window is then paced to it as well.
    bool sound{true};    // false: the mixer plays silence (--no-sound)
    std::string title{"Durak"};
};

class SdlBackend final : public Backend {
public:
    // Opens SDL, the window and the GL context. Null, with the reason (ready for the user) in `error`,
    // when there is no display (and offscreen was not asked for) or no GL 3.3 context can be had.
    [[nodiscard]] static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Whether a window system can be reached (DISPLAY or WAYLAND_DISPLAY set).
    [[nodiscard]] static bool DisplayAvailable();

    // Connects the backend to the engine it serves: the renderer (which needs the engine's resources),
    // the UI's text layout, the controller database in the data directory, the screenshots directory.
    // Called by Render on the first frame if the caller did not.
    void Attach(Engine& engine);

    bool PollEvents(Input& input) override;
    double FrameSeconds() override;
    void Render(Engine& engine) override;
    void EndFrame() override;
    [[nodiscard]] AudioMixer& Mixer() override { return *_mixer; }
    [[nodiscard]] bool HasGraphics() const override { return true; }
    [[nodiscard]] Vector2 ScreenSize() const override { return {float(_drawableWidth), float(_drawableHeight)}; }

    // The frame just drawn, rows top-down: call after Render and before EndFrame (an after-render hook).
    [[nodiscard]] Image ReadFrame();
    // Saves the frame just drawn as PNG; false (logged) when it cannot.
    bool SaveFrame(const std::filesystem::path& file);
    // Saves the next drawn frame into the screenshots directory (what F2 does).
    void RequestScreenshot() { _screenshotRequested = true; }

    void SetWindowSize(int width, int height);
    void SetFullscreen(bool fullscreen);
    // Where the window is now, to be remembered for the next run (WindowSettings): fullscreen, the size and
    // place it had in a window before.
    [[nodiscard]] WindowPlacement Placement() const;
    [[nodiscard]] bool Fullscreen() const { return _fullscreen; }
    [[nodiscard]] bool Offscreen() const { return _options.offscreen; }
    [[nodiscard]] bool Minimised() const { return _minimised; }
    [[nodiscard]] bool VsyncActive() const { return _vsync; }
    [[nodiscard]] GlRenderer* Renderer() { return _renderer.get(); } // null until attached
    // The last frame's drawing is skipped and only the background cleared (the benchmark's empty frame).
    void SetClearOnly(bool clearOnly) { _clearOnly = clearOnly; }

private:
    explicit SdlBackend(const SdlBackendOptions& options);
    bool Open(std::string& error);
    void FitToDisplay(); // once the window is shown: its frame included, within the usable area
    void UpdateDrawableSize();
    void HandleWindowEvent(Input& input, int event);
    void HandleKey(Input& input, int keycode, bool down, bool repeat, unsigned modifiers);
    void OpenController(int deviceIndex, Input* input);
    void CloseController(int instanceId, Input& input);
    void LoadControllerMappings(const Engine& engine);
    void TakeScreenshot();

    SdlBackendOptions _options;
    SDL_Window* _window{nullptr};
    void* _context{nullptr}; // SDL_GLContext
    bool _sdlStarted{false};
    std::unique_ptr<AudioMixer> _mixer;
    std::unique_ptr<GlRenderer> _renderer;
    Engine* _engine{nullptr};
    std::filesystem::path _screenshotDir;
    struct Controller {
        void* pad{nullptr}; // SDL_GameController
        GamepadInfo info;
        std::uint64_t order{0}; // when it was connected: the latest one still there is the one in use
    };
    [[nodiscard]] const Controller* LatestController() const; // null when none is connected
    std::map<int, Controller> _controllers;                   // by joystick instance id
    std::uint64_t _connections{0};

    int _drawableWidth{0};
    int _drawableHeight{0};
    int _windowWidth{0};
    int _windowHeight{0};
    int _windowedWidth{0}; // the window's size and place before it went fullscreen, restored when it comes back
    int _windowedHeight{0};
    std::optional<int> _windowedX;
    std::optional<int> _windowedY;
    bool _fullscreen{false};
    bool _fitToFrame{false}; // the window still has to be fitted with its frame, once shown
    bool _minimised{false};
    bool _vsync{false};
    bool _clearOnly{false};
    bool _screenshotRequested{false};
    bool _drewThisFrame{false};
    std::chrono::steady_clock::time_point _lastFrame;
    std::chrono::steady_clock::time_point _nextDeadline;
    bool _firstFrame{true};
};

} // namespace engine
