#include "engine/backend/WindowSettings.h"

#include <algorithm>
#include <climits>

namespace engine {
namespace {

// The stored integer, or nothing when the key is missing or holds no whole number in int range.
std::optional<int> Stored(const SettingsStore& store, std::string_view key) {
    if (!store.HasKey(key)) return std::nullopt;
    // Two different defaults tell a stored value from a damaged one (a string, a fraction, out of range).
    const int a = store.GetInt(key, INT_MIN), b = store.GetInt(key, INT_MAX);
    if (a != b) return std::nullopt;
    return a;
}

bool IsSide(std::optional<int> v) {
    return v && *v >= 1 && *v <= WindowSettings::MAX_SIDE;
}

// A position far beyond any desktop is damage, not a place.
bool IsCoordinate(std::optional<int> v) {
    return v && *v > -(1 << 20) && *v < (1 << 20);
}

} // namespace

WindowPlacement WindowSettings::Read(const SettingsStore& store, const WindowPlacement& defaults) {
    WindowPlacement p = defaults;
    const std::optional<int> width = Stored(store, WIDTH_KEY), height = Stored(store, HEIGHT_KEY);
    if (IsSide(width) && IsSide(height)) { // a size is both sides or none: half a size is no shape
        p.width = *width;
        p.height = *height;
    }
    const std::optional<int> x = Stored(store, X_KEY), y = Stored(store, Y_KEY);
    if (IsCoordinate(x) && IsCoordinate(y)) {
        p.x = x;
        p.y = y;
    }
    if (const std::optional<int> fullscreen = Stored(store, FULLSCREEN_KEY);
        fullscreen && (*fullscreen == 0 || *fullscreen == 1))
        p.fullscreen = *fullscreen == 1;
    if (const std::optional<int> display = Stored(store, DISPLAY_KEY); display && *display >= 0) p.display = *display;
    return p;
}

void WindowSettings::Write(SettingsStore& store, const WindowPlacement& placement) {
    store.SetInt(WIDTH_KEY, placement.width);
    store.SetInt(HEIGHT_KEY, placement.height);
    if (placement.x && placement.y) {
        store.SetInt(X_KEY, *placement.x);
        store.SetInt(Y_KEY, *placement.y);
    } else {
        store.DeleteKey(X_KEY);
        store.DeleteKey(Y_KEY);
    }
    store.SetInt(FULLSCREEN_KEY, placement.fullscreen ? 1 : 0);
    store.SetInt(DISPLAY_KEY, placement.display);
}

WindowPlacement WindowSettings::OnDisplays(WindowPlacement p, const std::vector<DisplayBounds>& displays) {
    if (displays.empty()) return p;
    if (p.display < 0 || p.display >= int(displays.size())) {
        p.display = 0;
        p.x.reset();
        p.y.reset();
        return p;
    }
    if (p.x && p.y) {
        const DisplayBounds& d = displays[std::size_t(p.display)];
        const long long overlapX = std::min<long long>(*p.x + p.width, d.x + d.width) - std::max<long long>(*p.x, d.x);
        const long long overlapY =
            std::min<long long>(*p.y + p.height, d.y + d.height) - std::max<long long>(*p.y, d.y);
        const int needX = std::min(MIN_VISIBLE, p.width), needY = std::min(MIN_VISIBLE, p.height);
        // The top edge must be on the display too: a title bar above it could not be reached to move it.
        if (overlapX < needX || overlapY < needY || *p.y < d.y || *p.y >= d.y + d.height) {
            p.x.reset();
            p.y.reset();
        }
    }
    return p;
}

} // namespace engine
