#pragma once
// The pictures of the story intro: one small icon per box of the story, in the game's own warm colours,
// and the lamp-lit board wall the story is told against. Pure functions of their arguments, like every
// generator here: the same size gives the same bytes on every run. Icons are transparent around their
// shape, so they sit on any panel.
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

} // namespace content
