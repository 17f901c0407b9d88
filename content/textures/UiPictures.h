#pragma once
// Pictures of the interface that the scenes draw on their canvases: the story intro's icons (one per box of
// the story, in the game's own warm colours), the lamp-lit board wall the story is told against, a lamp's
// glow, and the reward box's crate. Pure functions of their arguments, like every generator here: the same
// size gives the same bytes on every run. Icons are transparent around their shape, so they sit on any
// panel.
#include "engine/gfx/Image.h"

namespace content {

enum class IntroIcon {
    ShellBurst, // night and shelling: a burst of fire
    Helmet,     // the soldiers in their dugout: a steel helmet, side on
    Deck,       // the worn deck: a stack of cards, backs up
    CardFan,    // the shuffle and the game: three cards fanned out
    Lantern,    // the night's last hand: the storm lantern, lit
};
inline constexpr int INTRO_ICON_COUNT = 5;

[[nodiscard]] engine::Image MakeIntroIcon(IntroIcon icon, int size);
// Dark vertical boards with gaps between them, lit warmly from above the middle and falling off to black.
[[nodiscard]] engine::Image MakeDugoutWall(int width, int height);
// White, opaque at the centre and fading smoothly to nothing at the edge: a lamp's glow, tinted by its user.
[[nodiscard]] engine::Image MakeLampGlow(int size);
// A wooden supply crate seen from the front: slats, a lid, dark brass corner brackets and a rope handle.
[[nodiscard]] engine::Image MakeSupplyCrate(int size);

} // namespace content
