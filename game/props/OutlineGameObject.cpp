/*
 * Turns pointer presses into an extra material on the prop's renderer. Each frame OnUpdate first
 * drops an outline that has become blocked, then HandleInput shows or hides it. ShowOutline and
 * HideOutline keep isShowingOutline and the materials list in step, and the Apply methods carry
 * the change to the renderer.
 */
#include "game/props/OutlineGameObject.h"

#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/shared/PlayerConfig.h"

#include <algorithm>

namespace Vorlo::Game::Scripts::Durak {

using Vorlo::Root::Durak::PlayerConfig;

void OutlineGameObject::OnCreate() {
    InitializeMaterials();
}

void OutlineGameObject::InitializeMaterials() {
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    if (!meshRenderer) return; // nothing to outline
    originalMaterial = meshRenderer->GetMaterial();
    // Entry 0 stays the original for good; the outline, while shown, is entry 1.
    materials.push_back(originalMaterial);
}

void OutlineGameObject::OnUpdate() {
    // While paused the pointer works the pause menu: a press there must not light the prop behind it.
    const bool blocked = PlayerConfig::BlockOutline || PlayerConfig::GamePaused;
    if (blocked && isShowingOutline) HideOutline();
    // Releases go unseen during a pause, but the line above has already taken the outline off.
    if (!PlayerConfig::GamePaused) HandleInput();
}

void OutlineGameObject::HandleInput() {
    const engine::Input& input = GetEngine().GetInput();
    if (input.GetMouseButtonDown(engine::MouseButton::Left)) {
        const engine::Camera* camera = engine::Camera::Main();
        if (!camera) return;
        const engine::Ray ray = camera->ScreenPointToRay(input.PointerPosition());
        const auto hit = GetEngine().GetPhysics().Raycast(ray, engine::RAY_UNLIMITED, targetLayers);
        if (hit && &hit->Object() == &Object()) ShowOutline();
    }
    // Tested after the press, so a press and release within one frame leave the outline off.
    if (input.GetMouseButtonUp(engine::MouseButton::Left)) HideOutline();
}

void OutlineGameObject::ShowOutline() {
    if (PlayerConfig::BlockOutline || PlayerConfig::GamePaused || isShowingOutline) return;
    isShowingOutline = true;
    if (materials.size() <= 1 && outlineMaterial) materials.push_back(outlineMaterial);
    ApplyOutlineMaterials();
}

void OutlineGameObject::HideOutline() {
    if (!isShowingOutline) return;
    isShowingOutline = false;
    // The size test protects entry 0 when no outline material was ever added.
    if (materials.size() > 1) materials.pop_back();
    ApplyOriginalMaterials();
}

void OutlineGameObject::ApplyOutlineMaterials() {
    if (!meshRenderer) return;
    auto& onRenderer = meshRenderer->materials;
    // Entry 0 is skipped because the renderer may now hold a copy in its place. With a copy and a
    // rim on the renderer, the result is copy, rim, outline.
    for (std::size_t i = 1; i < materials.size(); ++i)
        if (std::find(onRenderer.begin(), onRenderer.end(), materials[i]) == onRenderer.end())
            onRenderer.push_back(materials[i]);
}

void OutlineGameObject::ApplyOriginalMaterials() {
    if (!meshRenderer || !outlineMaterial) return;
    std::erase(meshRenderer->materials, outlineMaterial);
}

} // namespace Vorlo::Game::Scripts::Durak
