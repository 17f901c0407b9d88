/*
 * Keeps the list of active mesh renderers and gives a renderer its own copy of its first material
 * on demand.
 */
#include "engine/gfx/MeshRenderer.h"

namespace engine {

ActiveSet<MeshRenderer>& MeshRenderer::Registry() {
    static ActiveSet<MeshRenderer> set;
    return set;
}

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() const {
    static const std::shared_ptr<Material> none;
    return materials.empty() ? none : materials.front();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    materials.clear();
    materials.push_back(std::move(material));
}

Material& MeshRenderer::MaterialInstance() {
    if (materials.empty()) materials.push_back(nullptr);
    std::shared_ptr<Material>& first = materials.front();
    // A first material replaced since the last call no longer matches the remembered pointer, so
    // it is copied afresh; a null one becomes a default material.
    if (!first || first.get() != _instance) {
        first = first ? std::make_shared<Material>(*first) : std::make_shared<Material>();
        _instance = first.get();
    }
    return *first;
}

} // namespace engine
