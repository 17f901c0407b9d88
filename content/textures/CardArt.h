#pragma once
// The pictures of the playing cards: a face for every rank and suit and two backs, drawn on the CPU as
// anti-aliased vector shapes over worn cream paper.
//
// The whole camera image is reduced to 144 block rows, so a card is some 25 to 40 blocks tall in the hand,
// 9 blocks wide on the table and not much more under the deck. The faces are drawn for that: one bold
// index of rank and suit side by side in the top-right corner, far larger than on a real card (the rank
// nearly a third of the card's height and set wide, strokes a fifth of its own), in full-strength ink on light paper,
// and the same index turned by 180 degrees in the bottom-left corner; between them one large suit sign (on a gold
// medallion for an ace) or the court figure in a framed ochre panel. The top-right corner is the part that
// every view leaves: a fanned hand covers each card's left side with the next card, a cover leaves the
// top third of its attack, the trump shows one long side from under the deck. No thin strokes: what a
// block averages away is decoration only.
//
// Every picture is CARD_TEXTURE_WIDTH x CARD_TEXTURE_HEIGHT (exactly the 63:88 of a 0.063 x 0.088 m card),
// RGBA with straight alpha: opaque paper inside the rounded outline, fully transparent outside the
// corners, where the colour channels repeat the paper's edge so that filtering leaves no dark fringe.
// The output is a pure function of the arguments: the same bytes on every run.
//
// Where the files land under the data directory (written at build time through the asset catalog):
//   Resources/Cards/<SUIT>_<RANK>.png   faces, enumerator names, e.g. Resources/Cards/HEART_SIX.png,
//                                       Resources/Cards/SPADE_ACE.png (all 13 ranks of the four suits)
//   Resources/Cards/<STYLE>/<SUIT>_<RANK>.png   the same faces in the player's styles: Four (four-colour
//                                       deck), Contrast (high contrast), FourContrast (both)
//   Resources/Cards/Back1.png           the dark red back  (MakeCardBack(0))
//   Resources/Cards/Back2.png           the dark green back (MakeCardBack(1))
// Resources looks them up without the ending, e.g. "Cards/HEART_SIX" (CardFaceResource).
#include "engine/core/Math.h"
#include "engine/gfx/Image.h"
#include "game/match/Card.h"

#include <string>

namespace content {

inline constexpr int CARD_TEXTURE_WIDTH = 252;  // 4 pixels per millimetre of a 63 mm card
inline constexpr int CARD_TEXTURE_HEIGHT = 352; // 88 mm
inline constexpr int CARD_BACK_COUNT = 2;       // the match gives each card one of these at random
inline constexpr int CARD_ART_VERSION = 8;      // raise whenever the pictures change, so built data is redrawn

// Hearts and diamonds print in red, clubs and spades in black.
[[nodiscard]] bool IsRedSuit(Vorlo::Root::Durak::MastTypes suit);

// How a face is printed, as the player's options ask. The classic face (both off) is the period's deck.
struct CardFaceStyle {
    bool fourColour{false};   // clubs green, diamonds blue, hearts red, spades black
    bool highContrast{false}; // clean white stock, pure inks at full strength, no wear
    bool operator==(const CardFaceStyle&) const = default;
};
inline constexpr CardFaceStyle CARD_FACE_STYLES[] = {{false, false}, {true, false}, {false, true}, {true, true}};

// The ink of a suit's signs and indices in a style.
[[nodiscard]] engine::Color SuitInk(Vorlo::Root::Durak::MastTypes suit, CardFaceStyle style = {});

// The face of one card: the two corner indices, and in the middle one large suit sign (number cards),
// the suit on a medallion (ace) or a framed figure (jack, queen, king). An unknown rank or suit is logged
// and gives an empty image.
[[nodiscard]] engine::Image MakeCardFace(Vorlo::Root::Durak::CardTypes rank, Vorlo::Root::Durak::MastTypes suit,
                                         CardFaceStyle style = {});
// Back 0 is dark red, back 1 dark green; both a lattice in a cream border. An index outside
// [0, CARD_BACK_COUNT) is logged and gives an empty image.
[[nodiscard]] engine::Image MakeCardBack(int index);

// "Cards/HEART_SIX": the resource name of a face, as Resources looks it up under Resources/ ("Cards/Four/HEART_SIX"
// in the four-colour style).
[[nodiscard]] std::string CardFaceResource(Vorlo::Root::Durak::CardTypes rank, Vorlo::Root::Durak::MastTypes suit,
                                           CardFaceStyle style = {});
// "Cards/Back1" for index 0, "Cards/Back2" for index 1.
[[nodiscard]] std::string CardBackResource(int index);

} // namespace content
