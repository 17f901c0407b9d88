#pragma once
// The medicaments, used once a match: a click on the pot (while the game is not paused, clicks are not
// blocked and the match has not ended) takes effect a second later: the cards tremble only slightly from
// then on and no longer harder under fire (CardShaker::DisableShake), "药壶" sounds, and the pot's collider
// goes off, so that it can be neither clicked nor outlined again. The next match's scene brings a fresh pot.
// Every click before the effect has set in starts one more such delayed effect.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Camera;
}

namespace Vorlo::Game::Scripts::Durak {
class OutlineGameObject;
}

namespace Vorlo {

class MedicamentsBuff final : public engine::Component {
public:
    static constexpr float EFFECT_DELAY = 1.0f; // scaled seconds from the click to the effect

    // ---- set by the scene builder ----
    engine::Camera* mainCamera{nullptr};                            // the pointer's ray starts here
    Game::Scripts::Durak::OutlineGameObject* _outlineGobj{nullptr}; // the pot, on the layer "Medicaments"

    engine::Task HideOutline(); // the delayed effect of a click
    [[nodiscard]] bool Used() const { return _cardShakingDisabled; }

    void Validate(engine::Validation& v) const override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnUpdate() override;

private:
    void EndGame() { _isGameEnded = true; }

    bool _cardShakingDisabled{false}; // the medicaments have been taken
    bool _isGameEnded{false};
    engine::Subscription _gameEndedSubscription;
};

} // namespace Vorlo
