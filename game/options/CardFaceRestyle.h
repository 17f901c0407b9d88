#pragma once
// Gives every card of the match the face of the player's card style (four-colour, high contrast) the
// moment the option changes, also in the middle of a match: the deck's records take the new pictures,
// and so does every card object showing one. The pictures themselves come from the scene builder's face
// function, which reads the same options; a change of any other option costs nothing.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/shared/CardTypes.h"

#include <functional>
#include <memory>

namespace engine {
class Sprite;
}

namespace Vorlo {
class CardDealerManager;
}

namespace Vorlo::Options {

class CardFaceRestyle final : public engine::Component {
public:
    using Faces = std::function<std::shared_ptr<const engine::Sprite>(Root::Durak::CardTypes, Root::Durak::MastTypes)>;

    // Set by the scene builder.
    CardDealerManager* dealer{nullptr}; // its deck and card objects
    Faces faces;                        // the face of a card in the current style

    void Restyle(); // every record and card object to the current style's faces

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnDestroy() override { _optionsChanged.Reset(); }

private:
    bool _fourColour{false}, _highContrast{false}; // the style the cards show
    engine::Subscription _optionsChanged;
};

} // namespace Vorlo::Options
