#pragma once
// Crisp indices over the cards in play. The table's image is reduced to 144 rows of blocks, and from the
// player's seat a card on the table covers only some 13 by 10 of them (the strip a cover leaves of its
// attack card a third of that): its colour and suit show, its rank does not. Each card on the table and
// the trump under the deck therefore carries a small paper tag with its rank and suit, drawn at full
// resolution over the card's own printed index and moving with the card: the top-right one, which a cover
// leaves in view of its attack card; for the cover itself the turned one in its bottom-left corner, so
// that the two tags stand apart (the strip a cover leaves is narrower than a readable tag); for the trump
// the turned one too, at the end that lies out from under the deck. The tags read the match once a frame
// and change nothing in it; once the match is over they go, with the rest of the table's screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Camera;
}
namespace engine::ui {
class Canvas;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace Vorlo {
class CardDealerManager;
}
namespace Vorlo::Root::Durak {
class CardHandler;
}

namespace Vorlo::Hud {

class TableCardTags final : public engine::Component {
public:
    // One tag: its element (pivot at its middle, anchored at the canvas's bottom-left corner), its plate and
    // its text.
    struct Tag {
        engine::ui::RectTransform* rect{nullptr};
        engine::ui::Image* plate{nullptr};
        engine::ui::Text* text{nullptr};
    };

    // Set by the scene builder.
    CardDealerManager* dealer{nullptr};          // the match it reads; its camera is the player's view
    engine::ui::Canvas* canvas{nullptr};         // the canvas the tags are on
    std::vector<Tag> tags;                       // inactive until needed; ten for the table and one for the trump
    engine::Vector2 indexOnFace{0.72f, 0.17f};   // the printed index's middle: across from the face's left edge,
                                                 // down from its top edge, as fractions of the face
    engine::Color redInk{0.7f, 0.1f, 0.1f};      // hearts and diamonds
    engine::Color blackInk{0.08f, 0.07f, 0.06f}; // clubs and spades

    // Places the tags over the cards as they lie now; every frame does it, a test may do it at will.
    void Refresh();

    // The tag's text for a card: its rank as the face prints it and its suit's sign ("10♦", "Q♣").
    [[nodiscard]] static std::string Label(const Root::Durak::CardHandler& card);

protected:
    void OnUpdate() override { Refresh(); }
    void OnDeactivate() override;

private:
    // Shows tag `i` over `card`'s upper index, or its lower one (`lower`); false (and the tag hidden) when
    // the index is not in front of the eye.
    bool Place(std::size_t i, const Root::Durak::CardHandler& card, bool lower);
    void Hide(std::size_t from); // every tag from `from` on

    std::vector<const Root::Durak::CardHandler*> _shown; // the card each tag showed at the last look
};

} // namespace Vorlo::Hud
