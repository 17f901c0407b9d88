#pragma once
// Plain stand-ins for the dugout's art, for the tests of the match: a box where the table top is, the deck's
// and the beaten pile's spots, the knife's box on "Knife", the lamp's box on "Lamp" hanging on its rope with
// a light and a bulb's material, the lantern's unlit flame and light, the pot's box on "Medicaments" (the
// props with a renderer that draws nothing, to be outlined), and an opponent who is an Animator with the
// soldier's graph and a bare anchor for his row of cards. No mesh, no picture, no light: a scene of the
// match rig on them loads in a few milliseconds. They stand where the art puts its pieces, so that the
// camera's rays at the table, the deck and the knife meet them as they would meet the dugout (the gameplay
// view's tests hold the two together).
#include "content/scenes/MatchRig.h"

namespace engine {
class Scene;
}

namespace testing_support {

[[nodiscard]] content::MatchStage BuildMatchStandIns(engine::Scene& scene);

// The gameplay scene as the match tests load it: the rig on the stand-ins. A null deck is a fresh one of
// the classic 36 without pictures.
void BuildStandInSampleScene(engine::Scene& scene, const content::SampleSceneSettings& settings = {});

} // namespace testing_support
