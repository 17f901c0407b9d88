/*
 * Runs the frame loop's platform side on SDL: a window with an OpenGL 3.3 core context, events
 * turned into input, frame pacing and screenshots. Create runs Open, and when a step there fails,
 * the destructor takes down whatever had been started. Attach brings in the engine later, and with
 * it the renderer and the controller mappings. In a frame, PollEvents feeds the input and keeps
 * the drawable size current, Render draws at that size, and EndFrame swaps and sleeps where the
 * swap does not pace the loop. The flag _drewThisFrame links the last two and tells ReadFrame
 * whether there is a picture.
 */
#include "engine/backend/SdlBackend.h"

#include "engine/audio/SdlMixer.h"
#include "engine/backend/GlxDrawable.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/gfx/GlRenderer.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <thread>
#include <tuple>

namespace engine {
namespace {

// Letters, digits and function keys are mapped by offset, so the Key enumerators must run in the
// same unbroken order as SDL's codes: SDLK_c is two past SDLK_a and becomes Key::A + 2. Both Enter
// keys give the same Key. A key without an entry gives none, and HandleKey then drops it.
std::optional<Key> MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::LeftArrow;
    case SDLK_RIGHT:
        return Key::RightArrow;
    case SDLK_UP:
        return Key::UpArrow;
    case SDLK_DOWN:
        return Key::DownArrow;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    default:
        return std::nullopt;
    }
}

// SDL names the face buttons by the Xbox layout, and here they become positions: A is the bottom
// one, South, on any pad. Buttons without an entry give none and are ignored.
std::optional<GamepadButton> MapButton(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

// Only picks the axis; PollEvents scales the value and turns the vertical sticks round.
std::optional<GamepadAxis> MapAxis(Uint8 a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return GamepadAxis::RightTrigger;
    default:
        return std::nullopt;
    }
}

// A variable that is set but empty counts as not set.
bool IsSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

// Shrinks a size to fit an area and keeps its proportions; it never enlarges, and an area without
// extent leaves the size as it is. 1920x1080 in 1280x1000 becomes 1280x720, as the width limits;
// 1600x1200 in 1920x1000 becomes 1333x1000, as the height does.
std::pair<int, int> FitWindowSize(int width, int height, int areaWidth, int areaHeight) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (areaWidth < 1 || areaHeight < 1 || (width <= areaWidth && height <= areaHeight)) return {width, height};
    // Whole numbers: the side that limits gets the area's length exactly, the other its share rounded down.
    const long long w = width, h = height;
    // Compares w / areaWidth with h / areaHeight by cross-multiplying, which avoids rounding; long
    // long keeps the products from overflowing. The lower bound of 1 saves a very thin window from
    // a side of 0.
    if (w * areaHeight >= h * areaWidth) return {areaWidth, std::max(1, int(h * areaWidth / w))};
    return {std::max(1, int(w * areaHeight / h)), areaHeight};
}

// Looks at the environment only and connects to nothing, so a display named there may still fail
// when SDL starts.
bool SdlBackend::DisplayAvailable() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

SdlBackend::SdlBackend(const SdlBackendOptions& options) : _options(options) {}

// When Open fails, the half-opened backend is destroyed on return, and `error` holds the reason.
std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options, std::string& error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
    if (!backend->Open(error)) return nullptr;
    return backend;
}

// Each step builds on the one before: driver choice, SDL itself, window, context, and then what
// needs a context or a window. The flags and handles are set as soon as their step succeeds,
// because the destructor goes by them after a failure.
bool SdlBackend::Open(std::string& error) {
    static constexpr const char* NO_DISPLAY =
        "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --offscreen for GL without a "
        "window, or --headless for no graphics at all";
    // The driver has to be chosen before SDL_Init. Override priority makes the hint win over an
    // SDL_VIDEODRIVER in the environment. Without --offscreen that variable lets the start go on
    // even when no display is named.
    if (_options.offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else if (!DisplayAvailable() && !IsSet("SDL_VIDEODRIVER")) {
        error = NO_DISPLAY;
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        // Without a display the controller subsystem is still worth nothing: ask for video alone.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError() +
                    (_options.offscreen ? "" : "; run with --offscreen or --headless");
            return false;
        }
    }
    _sdlStarted = true;
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL can end up on a driver that shows nothing. Unless offscreen was asked for, that is
    // refused, or the game would run with no window to see.
    if (!_options.offscreen && (driver == "offscreen" || driver == "dummy")) {
        error = NO_DISPLAY;
        return false;
    }

    // The attributes have to be set before the window is created, since SDL chooses the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Desktop fullscreen covers the screen at its present resolution and switches no video mode.
    if (_options.fullscreen && !_options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowPlacement place{std::max(1, _options.width),
                          std::max(1, _options.height),
                          _options.x,
                          _options.y,
                          _options.fullscreen,
                          _options.display};
    if (!_options.offscreen) {
        std::vector<DisplayBounds> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r{};
            if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
        }
        place = WindowSettings::OnDisplays(place, displays);
    }
    SDL_Rect usable{};
    // A window larger than the screen would open partly off it; offscreen frames keep their exact size.
    if (!_options.offscreen && SDL_GetDisplayUsableBounds(place.display, &usable) == 0)
        std::tie(place.width, place.height) = FitWindowSize(place.width, place.height, usable.w, usable.h);
    // Not a coordinate but a special value that asks SDL to centre on that display. It stands in
    // for x and y separately, wherever one is not given.
    const int centred = int(SDL_WINDOWPOS_CENTERED_DISPLAY(place.display));
    _window = SDL_CreateWindow(_options.title.c_str(), place.x.value_or(centred), place.y.value_or(centred),
                               place.width, place.height, flags);
    if (!_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    Log::Debug("window: {}x{} at {} on display {}{}", place.width, place.height,
               place.x && place.y ? fmt::format("{},{}", *place.x, *place.y) : std::string("the centre"), place.display,
               place.fullscreen ? ", fullscreen" : "");
    // Remembered even when starting in fullscreen: SetFullscreen returns to this size and place,
    // and Placement reports them until then.
    _windowedWidth = place.width;
    _windowedHeight = place.height;
    _windowedX = place.x;
    _windowedY = place.y;
    // Only a window without a given x is fitted again, once its frame is known; PollEvents does
    // that at the first SHOWN event and clears the flag.
    _fitToFrame = !_options.offscreen && !_options.fullscreen && !place.x;
    // Read from the flags and not from the option, since an offscreen window ignores a wish for
    // fullscreen.
    _fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // The version comes as major * 10 + minor, so 33 is 3.3, and a driver with 31 is reported as
    // 3.1. The question needs the context made current just above.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + ", and 3.3 is needed";
        return false;
    }
    // Adaptive vsync (late frames tear instead of waiting a whole refresh) where the driver has it.
    _vsync = false;
    const char* vsync = "off";
    if (_options.vsync && !_options.offscreen) {
        // Interval -1 asks for adaptive vsync and 1 for the plain kind. If the driver refuses
        // both, _vsync stays false and EndFrame caps the rate by sleeping.
        if (SDL_GL_SetSwapInterval(-1) == 0)
            vsync = "adaptive";
        else if (SDL_GL_SetSwapInterval(1) == 0)
            vsync = "on";
        // The string_view makes this compare the text; two plain char pointers would be compared
        // by address.
        _vsync = vsync != std::string_view("off");
    } else {
        SDL_GL_SetSwapInterval(0);
    }

    // Sound cannot make Open fail: without a usable device the mixer plays silence.
    SdlMixerOptions mixer;
    mixer.enabled = _options.sound;
    _mixer = std::make_unique<SdlMixer>(mixer);

    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        OpenController(i, nullptr); // Attach tells the input, once there is one
    UpdateDrawableSize();
    Log::Info("video: {} driver, OpenGL {} ({}), {}x{} drawable for a {}x{} window, vsync {}", driver,
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), _drawableWidth, _drawableHeight, _windowWidth,
              _windowHeight, _vsync || _options.offscreen ? vsync : "off (frames capped at the target rate)");
    return true;
}

// Also runs after a failed Open, so the handles are tested first. The context is made current
// because the renderer releases its GL objects through it. The mixer and the controllers go before
// SDL_Quit, which ends the subsystems they use.
SdlBackend::~SdlBackend() {
    if (_context) SDL_GL_MakeCurrent(_window, _context);
    _renderer.reset(); // its GL objects die with the context below
    _mixer.reset();
    for (auto& [id, c] : _controllers)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(c.pad));
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlStarted) SDL_Quit();
}

void SdlBackend::Attach(Engine& engine) {
    // Render may call this too, when nobody attached the engine before the first frame; a repeated
    // call for the same engine changes nothing.
    if (_engine == &engine && _renderer) return;
    _engine = &engine;
    if (!_renderer) _renderer = std::make_unique<GlRenderer>(engine.GetResources());
    // The UI lays text out through the renderer's atlas, so that the glyphs it packs are the ones uploaded.
    engine.Ui().SetTextLayout(&_renderer->GetTextLayout());
    _screenshotDir = engine.GetPaths().ScreenshotDir();
    LoadControllerMappings(engine);
    // Controllers found at start were opened before the mappings came: open those that only now have one.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        OpenController(i, &engine.GetInput());
    // Pads opened in Open had no input to report to, and the loop above skips them as already
    // open. This tells the input about the newest pad, whichever way it was opened; unlike
    // OpenController it passes false here.
    if (const Controller* latest = LatestController()) engine.GetInput().SetGamepad(latest->info, false);
}

// Goes by the connection counter and not by the map's order, which follows SDL's ids. Null when no
// controller is open.
const SdlBackend::Controller* SdlBackend::LatestController() const {
    const Controller* latest = nullptr;
    for (const auto& [id, c] : _controllers)
        if (!latest || c.order > latest->order) latest = &c;
    return latest;
}

// A later file replaces the mappings an earlier one gave for the same controller, so the list runs
// from the system's files to the user's own. Files that do not exist are passed over without a
// message; the error_code form keeps the check from throwing.
void SdlBackend::LoadControllerMappings(const Engine& engine) {
    const Paths& paths = engine.GetPaths();
    std::vector<std::filesystem::path> files = {
        "/usr/share/sdl-gamecontroller-db/gamecontrollerdb.txt", // where a distribution installs the database
        "/usr/share/games/sdl-gamecontroller-db/gamecontrollerdb.txt",
    };
    if (!paths.DataDir().empty()) files.push_back(paths.DataDir() / "gamecontrollerdb.txt");
    if (!paths.ConfigDir().empty()) files.push_back(paths.ConfigDir() / "gamecontrollerdb.txt"); // last: wins
    for (const std::filesystem::path& file : files) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
        if (added < 0)
            Log::Warning("controller mappings {} not read: {}", file.string(), SDL_GetError());
        else
            Log::Info("controller mappings: {} from {}", added, file.string());
    }
}

namespace {

// Controller types not listed, those SDL does not recognise among them, count as generic. None is
// never returned here: it stands for no pad at all.
GamepadKind KindOf(SDL_GameController* pad) {
    switch (SDL_GameControllerGetType(pad)) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return GamepadKind::Xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return GamepadKind::PlayStation;
    default:
        return GamepadKind::Generic;
    }
}

const char* KindName(GamepadKind kind) {
    switch (kind) {
    case GamepadKind::Xbox:
        return "Xbox";
    case GamepadKind::PlayStation:
        return "PlayStation";
    case GamepadKind::Generic:
        return "generic";
    case GamepadKind::None:
        break;
    }
    return "none";
}

} // namespace

// The argument is a device index, which shifts as devices come and go, so the map is keyed by the
// instance id, which stays with a pad while it is connected. `input` is null during Open, before
// an engine is attached; the pad is then only recorded.
void SdlBackend::OpenController(int deviceIndex, Input* input) {
    if (!SDL_IsGameController(deviceIndex)) {
        Log::Debug("joystick {} ({}) has no controller mapping: not used", deviceIndex,
                   SDL_JoystickNameForIndex(deviceIndex) ? SDL_JoystickNameForIndex(deviceIndex) : "unnamed");
        return;
    }
    if (_controllers.contains(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return; // at start and by its event
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning("game controller {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    Controller& c = _controllers[id];
    c.pad = pad;
    c.info.kind = KindOf(pad);
    c.info.name = SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed controller";
    // The counter only rises, so a pad that is plugged in again ranks as the newest.
    c.order = ++_connections;
    Log::Info("game controller connected: {} ({} buttons)", c.info.name, KindName(c.info.kind));
    if (input) input->SetGamepad(c.info, true);
}

// Takes an instance id. Removal is reported for pads that were never opened too, and those are
// ignored here.
void SdlBackend::CloseController(int instanceId, Input& input) {
    const auto it = _controllers.find(instanceId);
    if (it == _controllers.end()) return;
    Log::Info("game controller disconnected: {}", it->second.info.name);
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.pad));
    _controllers.erase(it);
    input.FeedFocusLost(); // what the lost pad held is released
    // Looked up after the erase, so that the lost pad cannot be chosen. The newest of the others
    // takes over; with none left, the input gets an empty GamepadInfo.
    const Controller* latest = LatestController();
    input.SetGamepad(latest ? latest->info : GamepadInfo{}, false);
}

// Shrinks the window until its frame fits as well, then centres it. With a usable area of
// 1920x1040 and a title bar of 30, a 1920x1080 window has 1920x1010 to fit into and becomes
// 1795x1010.
void SdlBackend::FitToDisplay() {
    // The window manager's frame is known once the window has been shown; the frame has to fit the area too.
    SDL_Rect usable{};
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &usable) != 0) return;
    // Where the borders cannot be asked for, the window is treated as having none.
    if (SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    int width = 0, height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    const auto [w, h] = FitWindowSize(width, height, usable.w - left - right, usable.h - top - bottom);
    if (w == width && h == height) return; // it fits where SDL put it
    SDL_SetWindowSize(_window, w, h);
    // The position is that of the window's contents, so the left and top borders are added. In the
    // example above, with the area starting at 0,0, that is x = 125 / 2 = 62 and y = 30.
    SDL_SetWindowPosition(_window, usable.x + left + (usable.w - left - right - w) / 2,
                          usable.y + top + (usable.h - top - bottom - h) / 2);
}

// Refreshes the sizes that drawing, pointer scaling and Placement rely on. It has to run after
// whatever may change the window, so PollEvents calls it on window events and the setters below
// call it themselves.
void SdlBackend::UpdateDrawableSize() {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
    _minimised = (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0;
    // SDL takes a size change it asked for as done, but without a window manager the X server may have
    // left the window as it was (fullscreen and back, above all). The GL drawable says what is on screen.
    // X11 windows are not scaled, so window coordinates are drawable pixels there.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return;
    if (const auto real = CurrentGlxDrawableSize()) {
        // Window and drawable get the same size, which makes the pointer scale in PollEvents
        // exactly 1.
        _drawableWidth = _windowWidth = real->first;
        _drawableHeight = _windowHeight = real->second;
    }
}

// Events can come before an engine is attached; then there is no application to tell, but the
// input and the mixer are still served. Losing the focus releases what is held and does not mute;
// only a minimised or hidden window does.
void SdlBackend::HandleWindowEvent(Input& input, int event) {
    Application* app = _engine ? &_engine->GetApplication() : nullptr;
    switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        input.FeedFocusLost();
        if (app) app->SetFocused(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (app) app->SetFocused(true);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED: {
        // The game plays on unheard while nobody can see it.
        const bool hidden = event == SDL_WINDOWEVENT_MINIMIZED || event == SDL_WINDOWEVENT_HIDDEN;
        _mixer->SetMuted(hidden);
        if (app) app->SetMinimised(hidden);
        break;
    }
    default:
        break;
    }
}

void SdlBackend::HandleKey(Input& input, int keycode, bool down, bool repeat, unsigned modifiers) {
    // The window's own keys do not reach the game.
    const bool alt = (modifiers & KMOD_ALT) != 0;
    // Both press and release end here, so the game sees neither, while only the first press
    // toggles; a held key would otherwise flip the window back and forth. Alt with the keypad's
    // Enter is not caught and reaches the game as Enter.
    if ((keycode == SDLK_RETURN && alt) || keycode == SDLK_F11) {
        if (down && !repeat) SetFullscreen(!_fullscreen);
        return;
    }
    if (keycode == SDLK_F2) {
        if (down && !repeat) RequestScreenshot();
        return;
    }
    // Auto-repeat is dropped, so a held key gives the game a single press.
    if (repeat) return;
    if (auto key = MapKey(keycode)) input.FeedKey(*key, down);
}

// Empties SDL's whole queue. A request to close does not end the loop: the events behind it are
// still fed before false is returned.
bool SdlBackend::PollEvents(Input& input) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            // Done before the sizes are read below, so that they already include the fit.
            if (e.window.event == SDL_WINDOWEVENT_SHOWN && _fitToFrame) {
                _fitToFrame = false;
                FitToDisplay();
            }
            UpdateDrawableSize(); // before the pointer events that follow it in this batch
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            HandleWindowEvent(input, e.window.event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(input, e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0, e.key.keysym.mod);
            break;
        case SDL_MOUSEMOTION: {
            // Window coordinates to drawable pixels (HiDPI), y flipped: the engine's origin is the bottom left.
            const float sx = _windowWidth > 0 ? float(_drawableWidth) / float(_windowWidth) : 1.0f;
            const float sy = _windowHeight > 0 ? float(_drawableHeight) / float(_windowHeight) : 1.0f;
            // The added 0.5 aims at the middle of the pixel. With a 1280x720 window on a 2560x1440
            // drawable, the top left position 0,0 becomes 1,1439.
            input.FeedPointer(
                {(float(e.motion.x) + 0.5f) * sx, float(_drawableHeight) - (float(e.motion.y) + 0.5f) * sy});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT)
                input.FeedMouseButton(MouseButton::Left, down);
            else if (e.button.button == SDL_BUTTON_RIGHT)
                input.FeedMouseButton(MouseButton::Right, down);
            else if (e.button.button == SDL_BUTTON_MIDDLE)
                input.FeedMouseButton(MouseButton::Middle, down);
            break;
        }
        case SDL_MOUSEWHEEL:
            // The precise value keeps the fractions that touchpads and fine wheels send; the
            // whole-number field would lose them.
            input.FeedScroll(e.wheel.preciseY);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(e.cdevice.which, &input); // a device index here, an instance id below
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which, input);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = MapButton(e.cbutton.button)) input.FeedGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto a = MapAxis(e.caxis.axis)) {
                // The range reaches down to -32768, which divided by 32767 falls just below -1,
                // hence the clamp. Triggers run from 0 to 32767 and so give 0 to 1.
                float v = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
                // SDL's sticks point down for positive y; the engine's point up.
                if (*a == GamepadAxis::LeftY || *a == GamepadAxis::RightY) v = -v;
                input.FeedGamepadAxis(*a, v);
            }
            break;
        default:
            break;
        }
    }
    return open;
}

// A fixed step replaces the clock altogether. The first frame has no predecessor to measure from,
// so it counts as 1/60 s and starts the deadline that EndFrame moves on. Later frames last at
// least a microsecond, so no caller gets a length of zero.
double SdlBackend::FrameSeconds() {
    if (_options.frameStep > 0) return _options.frameStep;
    const auto now = std::chrono::steady_clock::now();
    if (_firstFrame) {
        _firstFrame = false;
        _lastFrame = now;
        _nextDeadline = now;
        return 1.0 / 60.0;
    }
    const double seconds = std::chrono::duration<double>(now - _lastFrame).count();
    _lastFrame = now;
    return std::max(seconds, 1e-6);
}

void SdlBackend::Render(Engine& engine) {
    // Cleared first, so that a frame skipped below is neither swapped by EndFrame nor read by
    // ReadFrame.
    _drewThisFrame = false;
    if (_engine != &engine || !_renderer) Attach(engine);
    if (_minimised || _drawableWidth < 1 || _drawableHeight < 1) return;
    if (_clearOnly) {
        _renderer->ClearFrame(_drawableWidth, _drawableHeight,
                              engine.Scenes().ActiveScene().renderSettings.backgroundColor);
    } else {
        _renderer->RenderFrame(engine, _drawableWidth, _drawableHeight);
    }
    _drewThisFrame = true;
    // Taken between drawing and the swap, because the back buffer's contents are undefined once it
    // has been swapped. A request made while minimised waits for the next frame drawn, as the
    // return above comes first.
    if (_screenshotRequested) {
        _screenshotRequested = false;
        TakeScreenshot();
    }
}

void SdlBackend::EndFrame() {
    if (_drewThisFrame) SDL_GL_SwapWindow(_window);
    if (_options.offscreen) return; // tools and tests want their frames at once
    // Without vsync (or while minimised, when the swap does not wait) cap the rate so the loop does not spin.
    // A fixed game step is paced to itself even with vsync: a faster display must not run the game faster.
    if (_vsync && _drewThisFrame && _options.frameStep <= 0) return;
    // Without an engine, or with a target of 0 or less, the cap is 60 frames a second, about 16.7
    // ms each. A fixed step sets the pace instead when there is one.
    int fps = _engine ? _engine->GetTime().TargetFrameRate() : -1;
    if (fps <= 0) fps = 60;
    const double seconds = _options.frameStep > 0 ? _options.frameStep : 1.0 / fps;
    const auto step =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    // The deadline moves on by whole steps and is not counted from now, so a frame that ran or
    // slept a little long shortens the next wait and the average rate holds.
    _nextDeadline += step;
    const auto now = std::chrono::steady_clock::now();
    // Being more than one step late drops the backlog: after a stall of 50 ms at 60 frames a
    // second, the loop goes on at once and then paces from here, where it would otherwise rush
    // through several frames. The same line renews a deadline left behind while vsync did the
    // pacing.
    if (_nextDeadline < now - step) _nextDeadline = now; // fell behind: do not try to catch up
    std::this_thread::sleep_until(_nextDeadline);
}

// Gives an empty image when the last Render drew nothing, which SaveFrame reports as a failure.
Image SdlBackend::ReadFrame() {
    if (!_renderer || !_drewThisFrame) return {};
    return _renderer->ReadFramebuffer(_drawableWidth, _drawableHeight);
}

bool SdlBackend::SaveFrame(const std::filesystem::path& file) {
    const Image frame = ReadFrame();
    if (frame.Empty()) {
        Log::Warning("no frame was drawn to save as {}", file.string());
        return false;
    }
    return SavePng(frame, file.string());
}

void SdlBackend::TakeScreenshot() {
    // The engine's directory comes first, then XDG_DATA_HOME, taken only as an absolute path, then
    // the usual place under HOME. If none of them is there, the path stays empty and nothing is
    // saved.
    std::filesystem::path dir = _screenshotDir;
    if (dir.empty()) {
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (data && *data == '/')
            dir = std::filesystem::path(data) / "durak" / "screenshots";
        else if (home && *home)
            dir = std::filesystem::path(home) / ".local" / "share" / "durak" / "screenshots";
    }
    if (dir.empty() || !Paths::EnsureDirectory(dir)) {
        Log::Warning("screenshot not saved: no screenshots directory");
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = dir / (std::string("durak-") + stamp + ".png");
    std::error_code ec;
    // The stamp is exact to the second only, so another shot within the same second gets -2, then
    // -3, and overwrites nothing. An error from the check reads as not existing and ends the loop.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = dir / (std::string("durak-") + stamp + "-" + std::to_string(n) + ".png");
    if (SaveFrame(file)) Log::Info("screenshot saved: {}", file.string());
}

void SdlBackend::SetWindowSize(int width, int height) {
    SDL_SetWindowSize(_window, std::max(1, width), std::max(1, height));
    // Read back at once, so that the next frame uses the new size without waiting for the window
    // event.
    UpdateDrawableSize();
}

void SdlBackend::SetFullscreen(bool fullscreen) {
    if (_options.offscreen || fullscreen == _fullscreen) return;
    // Taken before the switch, because afterwards the window reports the size and place of the
    // whole screen.
    if (fullscreen) {
        _windowedWidth = _windowWidth;
        _windowedHeight = _windowHeight;
        int x = 0, y = 0;
        SDL_GetWindowPosition(_window, &x, &y);
        _windowedX = x;
        _windowedY = y;
    }
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("cannot switch to {}: {}", fullscreen ? "fullscreen" : "a window", SDL_GetError());
        // A refused switch leaves _fullscreen as it was, so the next key press tries the same
        // change again.
        return;
    }
    _fullscreen = fullscreen;
    // Back in a window, the size it had: without a window manager SDL would otherwise go on taking the
    // window for the fullscreen size it never reached.
    if (!fullscreen && _windowedWidth > 0 && _windowedHeight > 0)
        SDL_SetWindowSize(_window, _windowedWidth, _windowedHeight);
    // Both are empty after a fullscreen start without a given place; the window then stays where
    // SDL puts it.
    if (!fullscreen && _windowedX && _windowedY) SDL_SetWindowPosition(_window, *_windowedX, *_windowedY);
    UpdateDrawableSize();
}

// What a later start needs to open the window the same way. In fullscreen it gives the remembered
// windowed size and place, since the current ones are the screen's and would be useless on leaving
// fullscreen.
WindowPlacement SdlBackend::Placement() const {
    WindowPlacement p;
    p.fullscreen = _fullscreen;
    p.display = std::max(0, SDL_GetWindowDisplayIndex(_window));
    if (_fullscreen) {
        p.width = _windowedWidth > 0 ? _windowedWidth : _options.width;
        p.height = _windowedHeight > 0 ? _windowedHeight : _options.height;
        p.x = _windowedX;
        p.y = _windowedY;
        return p;
    }
    // The size in screen coordinates (not the drawable's pixels, which are larger on a HiDPI display), as
    // read after the last change (UpdateDrawableSize).
    p.width = std::max(1, _windowWidth);
    p.height = std::max(1, _windowHeight);
    // Wayland tells no client where its window is (the compositor places it): no place to remember.
    const char* driver = SDL_GetCurrentVideoDriver();
    // Returned without x and y, which makes Open centre the window when it is given this
    // placement.
    if (driver && std::string_view(driver) == "wayland") return p;
    int x = 0, y = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    p.x = x;
    p.y = y;
    return p;
}

} // namespace engine
