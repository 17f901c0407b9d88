/*
 * Remembers the cards of a row through handles and moves them rigidly with their anchor, whose
 * change of pose is applied to each card in world space.
 */
#include "game/shared/CardRow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Vorlo::Root::Durak {

void CardRow::Lay(const std::vector<engine::SceneObject*>& cards) {
    _cards.assign(cards.begin(), cards.end());
}

void CardRow::Carry(const engine::Vector3& localPosition, const engine::Quaternion& localRotation) {
    engine::Transform& anchor = GetTransform();
    // Read before the anchor moves, because the cards' offsets are measured from the old pose.
    const engine::Vector3 wasAt = anchor.Position();
    const engine::Quaternion wasTurned = anchor.Rotation();
    anchor.SetLocalPosition(localPosition);
    anchor.SetLocalRotation(localRotation);
    // The world rotation that takes the old orientation to the new one; the anchor's parent is
    // already included.
    const engine::Quaternion turn = anchor.Rotation() * glm::inverse(wasTurned);
    for (const engine::Handle<engine::SceneObject>& handle : _cards) {
        engine::SceneObject* card = handle.Get();
        if (!card) continue;
        engine::Transform& t = card->GetTransform();
        t.SetPositionAndRotation(anchor.Position() + turn * (t.Position() - wasAt),
                                 glm::normalize(turn * t.Rotation()));
    }
}

} // namespace Vorlo::Root::Durak
