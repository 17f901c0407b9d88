#pragma once
// Colour tweens of renderers, bound to the renderer component: KillTweensOf(&renderer) stops them, and a
// tween ends quietly once the renderer is destroyed.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <string>

namespace engine {

class SpriteRenderer;
class MeshRenderer;

TweenHandle DOColor(SpriteRenderer& sprite, const Color& color, float duration);
TweenHandle DOFade(SpriteRenderer& sprite, float alpha, float duration); // the colour's alpha only
// A colour property ("_Color", "_EmissionColor", ...) of the renderer's own material copy, so the tween
// changes this object only.
TweenHandle DOColor(MeshRenderer& mesh, const Color& color, float duration, const std::string& property = "_Color");

} // namespace engine
