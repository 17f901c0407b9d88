#pragma once
#include <cstdint>

// The gameplay scene's screen over the table: the holder of the gamepad actions and its on-screen cancel
// button, a small plate in the lower right corner that says how to put a held card back (the table input
// shows it while the player holds a card and hides it once the card is laid or dropped back); the
// match indicator in the upper left corner, with the trump, the deck, whose move it is and what the
// soldier did last; and the tags that name the cards in play over their own indices.
class GamepadInput;
class GamepadGlyph;

namespace Vorlo {
class CardDealerManager;
}
namespace Vorlo::Hud {
class MatchIndicator;
class TableCardTags;
} // namespace Vorlo::Hud

namespace engine {
class Scene;
class Transform;
namespace ui {
class Text;
}
enum class GamepadButton : std::uint8_t;
} // namespace engine

namespace content {

struct TableHudLayout {
    static constexpr const char* CANCEL_TEXT = "Right click: put the card back";
    static constexpr const char* PAD_CANCEL_TEXT = "Put the card back"; // beside the pad's badge
    static constexpr float CANCEL_WIDTH = 470.0f;                       // reference pixels of a 1080-line screen
    static constexpr float CANCEL_HEIGHT = 58.0f;
    static constexpr float MARGIN = 36.0f; // from the screen's right and bottom edges

    // The match indicator: a quiet plate of three short lines, its top-left corner MARGIN from the screen's,
    // and below it the soldier's last action, which fades and leaves no empty room behind.
    static constexpr float INDICATOR_WIDTH = 360.0f;
    static constexpr float INDICATOR_HEIGHT = 140.0f;
    static constexpr float INDICATOR_PADDING = 18.0f; // inside the panel, left of the lines
    static constexpr float SIGN_WIDTH = 44.0f;        // the trump's sign, left of the trump line
    static constexpr int TRUMP_SIGN_SIZE = 44;        // font sizes in reference pixels
    static constexpr int LINE_SIZE = 26;
    static constexpr int ACTION_SIZE = 24;

    // The tags over the cards in play, in reference pixels: a little taller than the strip a cover leaves of
    // its attack (which is why a cover's tag goes over its lower index); as many as the table holds cards
    // (five attacks, five covers) and one for the trump.
    static constexpr int TAG_COUNT = 11;
    static constexpr float TAG_WIDTH = 64.0f;
    static constexpr float TAG_HEIGHT = 30.0f;
    static constexpr int TAG_TEXT_SIZE = 26;
};

GamepadInput* BuildTableHud(engine::Scene& scene);
// A round badge under `parent`, its centre at `anchor` of the parent moved by `offset` (reference pixels),
// naming `button` as the connected controller prints it (GamepadGlyph.h); hidden while no pad is connected.
// With `fadeWith`, it fades with that prompt.
GamepadGlyph* BuildPadGlyph(engine::Scene& scene, engine::Transform& parent, engine::GamepadButton button,
                            float anchorX, float anchorY, float offsetX, float size,
                            engine::ui::Text* fadeWith = nullptr);
// The indicator on the HUD's canvas (BuildTableHud first), reading the match of `dealer`.
Vorlo::Hud::MatchIndicator* BuildMatchIndicator(engine::Scene& scene, Vorlo::CardDealerManager& dealer);
// The tags with the rank and suit of every card in play and of the trump, on the HUD's canvas (BuildTableHud
// first), following the cards of `dealer`'s match.
Vorlo::Hud::TableCardTags* BuildTableCardTags(engine::Scene& scene, Vorlo::CardDealerManager& dealer);

} // namespace content
