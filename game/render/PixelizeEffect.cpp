/*
 * Ties a feature's time on the render pipeline to the component's active time, building a new one
 * per activation.
 */
#include "game/render/PixelizeEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gfx/RenderPipeline.h"

PixelizeEffect* PixelizeEffect::AddTo(engine::Scene& scene) {
    return scene.CreateObject(OBJECT_NAME)->AddComponent<PixelizeEffect>();
}

void PixelizeEffect::OnActivate() {
    _feature = std::make_shared<PixelizeFeature>(settings);
    GetEngine().Pipeline().AddFeature(_feature); // runs Create: the pass takes the settings now
}

void PixelizeEffect::OnDeactivate() {
    if (!_feature) return;
    // Removal goes by raw pointer, so it precedes the reset.
    GetEngine().Pipeline().RemoveFeature(_feature.get());
    _feature.reset();
}
