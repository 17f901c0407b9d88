/*
 * Reads the texture's whole description and changes only width and height before handing it back,
 * so its other settings stay as the builder chose them.
 */
#include "game/shell/AspectRatio.h"

#include "engine/core/Engine.h"
#include "engine/gfx/RenderTexture.h"

#include <cmath>

namespace Vorlo::Assets::Game::Scripts::Menu {

void AspectRatio::OnPhysicsStep() {
    if (!_texture) return;
    const int side = int(std::lround(GetEngine().ScreenSize().y));
    engine::RenderTextureDescriptor descriptor = _texture->Descriptor();
    descriptor.width = side;
    descriptor.height = side;
    _texture->SetDescriptor(descriptor);
}

} // namespace Vorlo::Assets::Game::Scripts::Menu
