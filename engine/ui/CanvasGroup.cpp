/*
 * Combines the canvas groups on an object and its ancestors into one state, either a step at a
 * time going down (Apply) or by climbing from the object to the root (StateOf).
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Component.h"

#include <algorithm>

namespace engine::ui {

namespace {

// The groups of one object combined; answers whether any of them ignores the groups above.
bool OwnState(const SceneObject& object, GroupState& own) {
    // One group that ignores its parents is enough to cut off the groups above for the whole
    // object.
    bool ignoreAbove = false;
    for (const auto& c : object.Components()) {
        const CanvasGroup* group = ComponentCast<CanvasGroup>(c.get());
        if (!group || !group->Enabled() || group->IsDestroyed()) continue;
        own.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        own.interactable = own.interactable && group->interactable;
        own.blocksRaycasts = own.blocksRaycasts && group->blocksRaycasts;
        ignoreAbove = ignoreAbove || group->ignoreParentGroups;
    }
    return ignoreAbove;
}

GroupState Combine(const GroupState& a, const GroupState& b) {
    return {a.alpha * b.alpha, a.interactable && b.interactable, a.blocksRaycasts && b.blocksRaycasts};
}

} // namespace

GroupState CanvasGroup::Apply(const SceneObject& object, const GroupState& above) {
    GroupState own;
    return OwnState(object, own) ? own : Combine(above, own);
}

GroupState CanvasGroup::StateOf(const SceneObject& object) {
    GroupState state;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        GroupState own;
        const bool ignoreAbove = OwnState(t->Object(), own);
        state = Combine(state, own);
        // The break comes after combining, so the cutting object's own groups still count. Alphas
        // of 0.5 here and 0.8 on the parent give 0.4 without a cut.
        if (ignoreAbove) break;
    }
    return state;
}

} // namespace engine::ui
