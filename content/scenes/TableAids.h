#pragma once
// The player's options at the table: the line near the table that says why a card was refused, the lift
// of the cards that may be laid now, the restyle of the cards' faces when the card style changes, and the
// controller's focus over the hand, the table and the props, with the pad's buttons shown where they act.
// Each does nothing while its option is off. The table HUD's canvas takes the player's interface size.
namespace engine {
class Scene;
}

namespace Vorlo {
class CardDealerManager;
}

namespace content {

struct MatchStage;

struct TableAidsLayout {
    static constexpr float REFUSAL_WIDTH = 900.0f; // reference pixels of a 1080-line screen
    static constexpr float REFUSAL_HEIGHT = 60.0f;
    // The line's centre, as a share of the screen's height from its bottom: over the hand and under the table's
    // rows, which the interface size does not move (a third: 360 of 1080 lines at 100 %).
    static constexpr float REFUSAL_HEIGHT_SHARE = 1.0f / 3.0f;
    static constexpr int REFUSAL_SIZE = 28;
    static constexpr float PROMPT_SIZE = 46.0f; // the pad's badges by the knife and the focus
    static constexpr float NOTE_WIDTH = 240.0f; // what the knife does, beside its badge
    static constexpr float NOTE_HEIGHT = 38.0f;
    static constexpr int NOTE_SIZE = 24;
};

// On the table HUD's canvas (BuildTableHud first) and under the match's object.
void BuildTableAids(engine::Scene& scene, Vorlo::CardDealerManager& dealer, const MatchStage& stage);

} // namespace content
