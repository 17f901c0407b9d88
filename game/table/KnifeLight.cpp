/*
 * Switches the knife's highlight by adding or removing a rim material and fading the emission
 * colour between glow and the value read at creation.
 */
#include "game/table/KnifeLight.h"

#include "engine/gfx/GfxTweens.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"

#include <algorithm>

namespace Vorlo::Root::Durak {

void KnifeLight::OnCreate() {
    const std::shared_ptr<engine::Material>& own = knifeRenderer->GetMaterial();
    if (own) _unlit = own->GetColor(engine::MaterialProperties::EMISSION_COLOR);
}

void KnifeLight::SetLit(bool lit) {
    if (lit == _lit) return;
    _lit = lit;
    // Built at the first change and then kept, so later edits to rimColor or rimWidth have no
    // effect, and the erase below finds the same pointer that was added.
    if (!_rim) {
        _rim = engine::Material::Create(engine::ShaderNames::OUTLINE);
        _rim->SetColor(engine::MaterialProperties::OUTLINE_COLOR, rimColor);
        _rim->SetFloat(engine::MaterialProperties::OUTLINE_WIDTH, rimWidth);
    }
    auto& materials = knifeRenderer->materials;
    if (lit)
        materials.push_back(_rim);
    else
        std::erase(materials, _rim);
    engine::KillTweensOf(knifeRenderer);
    engine::DOColor(*knifeRenderer, lit ? glow : _unlit, FADE_TIME, engine::MaterialProperties::EMISSION_COLOR);
}

} // namespace Vorlo::Root::Durak
