#pragma once
// The size of the window's GL drawable as the X server has it, asked through GLX. Apart from SdlBackend.cpp
// because the X11 headers it needs define macros (None, Bool, Status) that clash with the engine's names.
#include <optional>
#include <utility>

namespace engine {

// Width and height in pixels of the current GLX context's drawable; none when no GLX context is current
// (EGL, the offscreen driver, Wayland).
[[nodiscard]] std::optional<std::pair<int, int>> CurrentGlxDrawableSize();

} // namespace engine
