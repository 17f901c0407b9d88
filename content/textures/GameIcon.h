#pragma once
// The game's icon, as the desktop shows it in its launcher, task bar and window list: a cream card with a
// large red heart, tilted over a dark red card back, on the dugout's dark earth lit by a warm lamp glow
// from above. It is drawn for the smallest size first: at 16 pixels the card is still a pale shape with a
// red mark on a dark square, with nothing finer than a pixel that matters. Every size is drawn from the same
// shapes (not scaled from another size), supersampled, with straight alpha: transparent outside the
// rounded square. The output is a pure function of the size.
//
// The asset generator writes each size to icons/hicolor/<N>x<N>/apps/<application id>.png under the data
// directory (the layout of the desktop's icon theme), from where `cmake --install` copies them into it.
#include "engine/gfx/Image.h"

#include <array>
#include <string>

namespace content {

inline constexpr std::array<int, 9> GAME_ICON_SIZES = {16, 22, 24, 32, 48, 64, 128, 256, 512};
inline constexpr int GAME_ICON_VERSION = 1; // raise whenever the picture changes

// "icons/hicolor/48x48/apps/<application id>.png": where the icon of this size lands under the data directory.
[[nodiscard]] std::string GameIconPath(int size);

// The icon at size x size pixels (1 to 1024; another size is logged and gives an empty image).
[[nodiscard]] engine::Image MakeGameIcon(int size);

} // namespace content
