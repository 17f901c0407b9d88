#pragma once
// The window as the player left it, remembered between runs: its size, its position, whether it was
// fullscreen and on which display. Kept in the settings file beside the player's own settings, under keys
// of its own ("WindowWidth", "WindowHeight", "WindowX", "WindowY", "WindowFullscreen", "WindowDisplay"),
// and read before the window opens.
//
// A stored value is trusted only as far as it makes sense: a missing, damaged (not a number) or impossible
// one (a size outside 1..16384, a flag other than 0 or 1) gives that value's default, and the others still
// count. A display that no longer exists (a monitor unplugged) takes the window to the primary display,
// centred; so does a position from which too little of the window would show on its display.
#include "engine/platform/SettingsStore.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct WindowPlacement {
    int width{1280}; // the windowed size, in screen coordinates (also while fullscreen: for coming back)
    int height{720};
    std::optional<int> x; // the windowed position of the top left corner, in the desktop's coordinates;
    std::optional<int> y; // unset: centred on its display
    bool fullscreen{false};
    int display{0}; // SDL's index; 0 is the primary display
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct DisplayBounds { // a display's place on the desktop
    int x{0}, y{0}, width{0}, height{0};
};

class WindowSettings final {
public:
    static constexpr std::string_view WIDTH_KEY = "WindowWidth";
    static constexpr std::string_view HEIGHT_KEY = "WindowHeight";
    static constexpr std::string_view X_KEY = "WindowX";
    static constexpr std::string_view Y_KEY = "WindowY";
    static constexpr std::string_view FULLSCREEN_KEY = "WindowFullscreen";
    static constexpr std::string_view DISPLAY_KEY = "WindowDisplay";
    static constexpr int MAX_SIDE = 16384;
    static constexpr int MIN_VISIBLE = 64; // pixels of the window that must show on its display, each way

    // What the store remembers, each value checked on its own; `defaults` for what it lacks or has damaged.
    [[nodiscard]] static WindowPlacement Read(const SettingsStore& store, const WindowPlacement& defaults = {});
    // Keeps the placement in the store (the caller saves the store).
    static void Write(SettingsStore& store, const WindowPlacement& placement);
    // The placement made to fit the displays there are now: a display index out of range becomes the primary
    // and the window centred on it; a position that would leave less than MIN_VISIBLE pixels of the window on
    // its display is dropped (centred). With no displays known, the placement is left as it is.
    [[nodiscard]] static WindowPlacement OnDisplays(WindowPlacement placement,
                                                    const std::vector<DisplayBounds>& displays);
};

} // namespace engine
