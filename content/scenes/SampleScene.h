#pragma once
// The gameplay scene ("SampleScene"): the dugout table with the deck, the two hands, the beaten pile, the
// knife, the soldier, the start cover and the result screen, and the match controller that the entry point
// activates. The room, the soldier, the card pictures and the view come from SampleSceneArt.h; every
// tuning value of the match is set here.
#include "game/match/Card.h"

#include <memory>

namespace engine {
class Scene;
}

namespace content {

struct SampleSceneSettings {
    static constexpr Vorlo::Root::Durak::CardTypes LOWEST_RANK = Vorlo::Root::Durak::CardTypes::SIX; // the classic 36
    static constexpr int CARD_LIMIT_IN_HAND = 6;
    static constexpr int MAX_CARDS_IN_COLODA = 36;

    std::shared_ptr<Vorlo::Root::Durak::CardStorage> deck; // null: the game's deck asset (lives for the run)
    int cardLimitInHand{CARD_LIMIT_IN_HAND};
    int maxCardsInColoda{MAX_CARDS_IN_COLODA};
};

// The game's deck asset: every rank from LOWEST_RANK to ACE in the four suits. One object for the whole
// run: a match shuffles it in place and the next one starts from the order the last one left.
[[nodiscard]] std::shared_ptr<Vorlo::Root::Durak::CardStorage> DeckAsset();
// A fresh deck asset of the ranks from lowest to ACE, suits in enumeration order.
[[nodiscard]] std::shared_ptr<Vorlo::Root::Durak::CardStorage> MakeDeck(Vorlo::Root::Durak::CardTypes lowest);

void BuildSampleScene(engine::Scene& scene, const SampleSceneSettings& settings = {});

} // namespace content
