#pragma once
// The straight row of cards a hand holds at this object, its anchor, told to whatever holds the row. The
// opponent's hand layout writes it every time it lays the row out: which cards, where in the anchor's
// space the first card's centre lies and how far on each next one lies. The soldier's figure reads it to
// put his hands at the row's two ends, and when he himself moves the anchor (he falls dead at the end of a
// story match) Carry takes the cards along, so that they go down with him instead of staying in the air.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace Vorlo::Root::Durak {

class CardRow final : public engine::Component {
public:
    engine::Vector3 first{0}; // the first card's centre, in the anchor's space
    engine::Vector3 step{0};  // from one card's centre to the next, in the anchor's space

    void Lay(const std::vector<engine::SceneObject*>& cards); // the row as the layout has just laid it out
    [[nodiscard]] int Count() const { return int(_cards.size()); }
    [[nodiscard]] engine::Vector3 Centre(int i) const { return first + step * float(i); } // anchor space

    // Puts the anchor at a new local pose and moves and turns every card of the row with it, as a hand
    // carries what it holds. Cards no longer alive are skipped.
    void Carry(const engine::Vector3& localPosition, const engine::Quaternion& localRotation);

private:
    std::vector<engine::Handle<engine::SceneObject>> _cards; // in row order
};

} // namespace Vorlo::Root::Durak
