#pragma once
// A card shown as an interface picture (the menu's card trail): the image and the record it shows.
#include "engine/core/Component.h"
#include "game/match/Card.h"

#include <memory>

namespace engine::ui {
class Image;
}

namespace Vorlo::Root::Durak {

class CardUI final : public engine::Component {
public:
    engine::ui::Image* cardImage{nullptr}; // set by the scene builder
    std::shared_ptr<Card> AttachedCard;
};

} // namespace Vorlo::Root::Durak
