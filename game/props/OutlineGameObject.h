#pragma once
// A prop that answers the pointer shows an outline while the left button is held down on it: pressed over
// the prop (the first collider the pointer ray meets on targetLayers is the prop's own), the outline
// material is drawn over the prop's renderer; released anywhere, it goes. While PlayerConfig::BlockOutline
// holds (a hint, a direct hit, the result screen) no outline shows, and one that shows goes at once.
//
// The renderer may carry other passes than its own material (the knife's readiness light adds a rim of its
// own, and tweens its emission through a copy of the first material): showing and hiding add and remove the
// outline material alone and leave every other entry as it is.
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace Vorlo::Game::Scripts::Durak {

class OutlineGameObject : public engine::Component {
public:
    static constexpr std::uint32_t DEFAULT_TARGET_LAYERS = 1792; // layers 8, 9 and 10

    // ---- set by the scene builder ----
    std::shared_ptr<engine::Material> outlineMaterial; // drawn over the prop while it is pressed
    engine::MeshRenderer* meshRenderer{nullptr};       // the renderer to outline; found on this object if unset
    std::uint32_t targetLayers{DEFAULT_TARGET_LAYERS}; // what the pointer ray may meet (the props' layers)

    std::shared_ptr<engine::Material> originalMaterial;       // the renderer's own, taken on creation
    std::vector<std::shared_ptr<engine::Material>> materials; // its own, and the outline while shown
    bool isShowingOutline{false};

    virtual void ShowOutline(); // nothing while BlockOutline holds or when already shown
    virtual void HideOutline(); // nothing when not shown

protected:
    void OnCreate() override;
    void OnUpdate() override;
    virtual void InitializeMaterials();
    virtual void HandleInput();            // the press and the release
    virtual void ApplyOutlineMaterials();  // the outline onto the renderer
    virtual void ApplyOriginalMaterials(); // the outline off it
};

} // namespace Vorlo::Game::Scripts::Durak
