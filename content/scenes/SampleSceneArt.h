#pragma once
// The gameplay scene's art: the dugout the match is played in, the soldier across the table, the card
// pictures and the light they take, the light on the player's hand and the pixelated screen. The match rig
// (MatchRig.h) stands on what BuildSampleSceneArt hands back: the dugout's table top collider, deck and
// beaten-pile spots and knife, the soldier's Animator and card row, and the cards' pictures and material.
// The view it is all seen from is in GameplayView.h.
//
// The knife is moved from where the dugout puts it to where GameplayView places it, and its shadow with it;
// it gleams while the match says a click on it would end the turn (KnifeLight).
#include "content/meshes/SoldierModel.h"
#include "content/scenes/Dugout.h"
#include "content/scenes/MatchRig.h"
#include "game/match/Card.h"

#include <memory>
#include <vector>

namespace engine {
class Light;
class Material;
class Scene;
class Sprite;
} // namespace engine

class PixelizeEffect;

namespace content {

struct SampleSceneArt {
    DugoutObjects room;                // the table collider, the deck and pile spots, the knife, the lamps
    AnimatedSoldier soldier;           // his Animator is the match's enemyAnimator, joints.cardRow its enemyObject
    engine::Light* handLight{nullptr}; // the lamp's glow off the table onto the faces of the player's hand
    PixelizeEffect* pixelize{nullptr}; // the 144-row screen
    std::shared_ptr<engine::Material> cardMaterial;      // the lit sprite shader: cards take the lamp's light
    Vorlo::Root::Durak::KnifeLight* knifeLight{nullptr}; // the knife's glow while a click on it would end a turn

    [[nodiscard]] MatchStage Stage() const; // what the match rig is built on
};

// Builds the dugout (props on the match's layers, the knife moved as above), the soldier at his seat with
// his card moves aimed at the attack row and the beaten pile, the knife's sound on his knock, the light on
// the player's hand and the pixelation pass. Registers the match's layers if they are not yet named.
[[nodiscard]] SampleSceneArt BuildSampleSceneArt(engine::Scene& scene);

// A card face and the two backs, as the match shows them: the generated pictures (CardArt.h) at the size of
// a real card. One sprite per picture for the whole run, shared by every deck made, so a new match loads
// nothing. Without an engine the sprite is a plain card-sized quad; a picture missing from the data
// directory shows as the magenta missing-texture checker at the card's size (logged, and looked for again
// at the next call).
[[nodiscard]] std::shared_ptr<const engine::Sprite> CardFaceSprite(Vorlo::Root::Durak::CardTypes rank,
                                                                   Vorlo::Root::Durak::MastTypes suit);
[[nodiscard]] std::vector<std::shared_ptr<const engine::Sprite>> CardBackSprites(); // Back1, Back2

} // namespace content
