/*
 * Builds the art first, then the match rig on the stage it yields; scenes given no deck share one.
 */
#include "content/scenes/SampleScene.h"

#include "content/scenes/SampleSceneArt.h"

namespace content {

std::shared_ptr<Vorlo::Root::Durak::CardStorage> DeckAsset() {
    static const std::shared_ptr<Vorlo::Root::Durak::CardStorage> asset =
        MakeDeck(SampleSceneSettings::LOWEST_RANK, CardFaceSprite);
    return asset;
}

void BuildSampleScene(engine::Scene& scene, const SampleSceneSettings& settings) {
    const SampleSceneArt art = BuildSampleSceneArt(scene);
    // A copy, because the caller's settings are const and a null deck is filled in.
    SampleSceneSettings withDeck = settings;
    if (!withDeck.deck) withDeck.deck = DeckAsset();
    BuildMatchRig(scene, withDeck, art.Stage());
}

} // namespace content
