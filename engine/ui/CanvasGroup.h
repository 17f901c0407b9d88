#pragma once
// Alpha and pointer flags for a whole subtree of UI elements. Groups nest: the alpha of the groups above an
// element multiplies, and the flags hold only where every group above allows them. A group with
// ignoreParentGroups starts afresh: the groups above its object no longer count. Several groups on one
// object combine as one. A disabled group counts as none.
//   alpha           drawn opacity of everything below (0..1)
//   interactable    elements below take down, up, click and drag (enter and exit are still delivered)
//   blocksRaycasts  elements below take the pointer; otherwise it passes through to whatever is behind
#include "engine/core/Component.h"

namespace engine::ui {

// What the groups above an element add up to.
struct GroupState {
    float alpha{1.0f};
    bool interactable{true};
    bool blocksRaycasts{true};
};

class CanvasGroup final : public Component {
public:
    float alpha{1.0f};
    bool interactable{true};
    bool blocksRaycasts{true};
    bool ignoreParentGroups{false};

    // The state below an object, given the state above it (walking down a hierarchy).
    [[nodiscard]] static GroupState Apply(const SceneObject& object, const GroupState& above);
    // The state at an object: its own groups and every group above it.
    [[nodiscard]] static GroupState StateOf(const SceneObject& object);
};

} // namespace engine::ui
