#pragma once
// The gameplay scene's match rig: everything the match needs, and nothing of how the dugout looks. The
// music and effects, the player's seat, the camera (the pose the opening moves, from its overview to the
// play pose, the rig that follows it, the sway, zoom and look-around, and the camera the shelling shakes),
// the hand anchors, the deck's drop volume on "Stopka", the start cover the opening fades out, the result
// screen, the table HUD, the hint panel, the localisation of their texts, the match controller
// (CardDealerManager) with the table rules (GameTable), the shelling (EventManager) with the direct hit's
// black-out, the props' behaviour (the outlines while pressed, the lamp switch, the medicaments), and the
// gameplay entry point that activates the match. Every tuning value of the match is set here.
//
// The rig stands on a MatchStage: the table top that a held card is dragged over, the spots of the deck and
// the beaten pile, the knife, the lamp on its rope with its light, the lantern, the pot of medicaments, the
// opponent's Animator and the anchor of his row of cards. The game builds the stage from the dugout's art
// (SampleSceneArt.h); tests of the match build it from plain boxes.
#include "game/match/Card.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class BoxCollider;
class Camera;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class Scene;
class SceneObject;
class Sprite;
class Texture;
class Transform;
} // namespace engine

namespace Vorlo::Root::Durak {
class KnifeLight;
}

namespace content {

struct CardSize final {
    static constexpr float WIDTH = 0.063f; // metres, as a real card
    static constexpr float HEIGHT = 0.088f;
};

struct SampleSceneSettings {
    static constexpr Vorlo::Root::Durak::CardTypes LOWEST_RANK = Vorlo::Root::Durak::CardTypes::SIX; // the classic 36
    static constexpr int CARD_LIMIT_IN_HAND = 6;
    static constexpr int MAX_CARDS_IN_COLODA = 36;
    // Seconds between two strikes with a full deck (half as long with an empty one); each strike comes 5 s
    // after it is drawn and takes 6 to 12 s, and one drawn while another runs is dropped: a match of about
    // three minutes sees five or six, one in five of them a direct hit.
    static constexpr int MIN_TIME_BETWEEN_EVENTS = 30;
    static constexpr int MAX_TIME_BETWEEN_EVENTS = 60;

    // The records the match shuffles. The rig needs one; BuildSampleScene gives the game's deck asset
    // when it is null.
    std::shared_ptr<Vorlo::Root::Durak::CardStorage> deck;
    int cardLimitInHand{CARD_LIMIT_IN_HAND};
    int maxCardsInColoda{MAX_CARDS_IN_COLODA};
    bool shelling{true}; // the dugout is shelled during the match (tests of other things may go without)
    int minTimeBetweenEvents{MIN_TIME_BETWEEN_EVENTS};
    int maxTimeBetweenEvents{MAX_TIME_BETWEEN_EVENTS};
};

// What the rig is wired to. Every pointer is set and both backs are given, except the knife's light and the
// ceiling's dust, which only the art has.
struct MatchStage {
    engine::BoxCollider* tableTop{nullptr};              // its top face is the playing surface
    engine::Transform* deckSpot{nullptr};                // the deck is laid here
    engine::Transform* beatenPileSpot{nullptr};          // forward points up: a card given its rotation lies flat
    engine::SceneObject* knife{nullptr};                 // on the layer "Knife", with its BoxCollider: ends a turn
    engine::MeshRenderer* knifeRenderer{nullptr};        // on the knife: outlined while pressed
    Vorlo::Root::Durak::KnifeLight* knifeLight{nullptr}; // on the knife: shows when a click on it would end a turn
    engine::SceneObject* lamp{nullptr};                  // on "Lamp", with its BoxCollider, renderer and rope body
    engine::MeshRenderer* lampRenderer{nullptr};
    engine::Rigidbody* lampBody{nullptr};          // hangs on a rope; its parent stands where the lamp rests
    engine::Light* lampLight{nullptr};             // the electric light: flickers, dims under fire, goes out
    std::shared_ptr<engine::Material> lampGlow;    // the bulb's material: its colour is its glow
    engine::ParticleSystem* lanternFlame{nullptr}; // on an inactive object of its own, not playing
    engine::SceneObject* lanternLight{nullptr};    // inactive: the lantern's light on the cards
    engine::SceneObject* medicaments{nullptr};     // on "Medicaments", with its BoxCollider and renderer
    engine::MeshRenderer* medicamentsRenderer{nullptr};
    engine::ParticleSystem* ceilingDust{nullptr};   // earth a strike shakes from the roof (null: none)
    engine::Transform* enemyCardRow{nullptr};       // the opponent's cards are laid along its right axis
    engine::Animator* enemyAnimator{nullptr};       // with the soldier's graph (Vorlo::ConfigureSoldierAnimator)
    std::shared_ptr<engine::Material> cardMaterial; // the faces and backs of the cards; null: the plain sprite
    std::vector<std::shared_ptr<const engine::Sprite>> cardBacks; // Back1, Back2
    // The face of a card in the player's card style, to restyle the cards when it changes (null: never).
    std::shared_ptr<const engine::Sprite> (*cardFaces)(Vorlo::Root::Durak::CardTypes,
                                                       Vorlo::Root::Durak::MastTypes){nullptr};
};

// Builds the rig on `stage`, registering the match's layers if they are not yet named. The match waits,
// inactive, for the entry point.
void BuildMatchRig(engine::Scene& scene, const SampleSceneSettings& settings, const MatchStage& stage);

// A card's picture, given its rank and suit.
using CardFaces = std::shared_ptr<const engine::Sprite> (*)(Vorlo::Root::Durak::CardTypes,
                                                            Vorlo::Root::Durak::MastTypes);
// A fresh deck of the ranks from lowest to ACE, suits in enumeration order, each card showing its face.
[[nodiscard]] std::shared_ptr<Vorlo::Root::Durak::CardStorage> MakeDeck(Vorlo::Root::Durak::CardTypes lowest,
                                                                        CardFaces faces);
// A sprite of the whole picture at the size of a card, its width across the card; a plain card-sized quad
// when there is no picture.
[[nodiscard]] std::shared_ptr<engine::Sprite> MakeCardSprite(std::shared_ptr<engine::Texture> texture);
// One plain card-sized quad for every face: the cards of a deck that shows no pictures.
[[nodiscard]] std::shared_ptr<const engine::Sprite> PlainCardFace(Vorlo::Root::Durak::CardTypes rank,
                                                                  Vorlo::Root::Durak::MastTypes suit);

// The camera's lens for the gameplay view (GameplayView.h).
void SetGameplayLens(engine::Camera& camera);

} // namespace content
