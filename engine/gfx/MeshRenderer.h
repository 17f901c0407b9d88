#pragma once
// Draws a Mesh with its object's pose, once per material of its list (a second material, such as an
// outline, draws the same triangles again over the first). Opaque meshes are drawn first in a frame.
#include "engine/core/Component.h"
#include "engine/gfx/ActiveSet.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

class MeshRenderer final : public Component {
public:
    std::shared_ptr<Mesh> mesh;                       // nothing is drawn while null
    std::vector<std::shared_ptr<Material>> materials; // drawn in order; a null entry draws the default

    // The first material (null when the list is empty).
    [[nodiscard]] const std::shared_ptr<Material>& GetMaterial() const;
    void SetMaterial(std::shared_ptr<Material> material); // the list becomes this one material
    // The first material as this renderer's own copy, made on the first call (later calls return the same
    // copy), so that changing it changes no other object sharing the original.
    [[nodiscard]] Material& MaterialInstance();

    [[nodiscard]] static const std::vector<MeshRenderer*>& ActiveRenderers() { return Registry().Items(); }

protected:
    void OnActivate() override { Registry().Add(this); }
    void OnDeactivate() override { Registry().Remove(this); }

private:
    static ActiveSet<MeshRenderer>& Registry();
    Material* _instance{nullptr}; // the copy MaterialInstance made, while it is still the first material
};

} // namespace engine
