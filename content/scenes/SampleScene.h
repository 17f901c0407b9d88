#pragma once
// The gameplay scene ("SampleScene") as the game loads it: the dugout's art (SampleSceneArt.h) with the
// match rig standing on it (MatchRig.h), the deck, the two hands, the beaten pile, the knife, the soldier,
// the start cover and the result screen, and the match controller that the entry point activates.
#include "content/scenes/MatchRig.h"
#include "game/match/Card.h"

#include <memory>

namespace engine {
class Scene;
}

namespace content {

// The game's deck asset: every rank from LOWEST_RANK to ACE in the four suits, with their pictures. One
// object for the whole run: a match shuffles it in place and the next one starts from the order the last
// one left.
[[nodiscard]] std::shared_ptr<Vorlo::Root::Durak::CardStorage> DeckAsset();

// The art, then the rig on it; a null deck in `settings` is the game's deck asset.
void BuildSampleScene(engine::Scene& scene, const SampleSceneSettings& settings = {});

} // namespace content
