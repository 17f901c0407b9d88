#pragma once
// Tweens of UI colours and alphas, built on the tween library's To. Each is bound to its component, both as
// the target id (KillTweensOf(&image) stops them) and as the owner whose destruction ends it. The start
// value is read when the tween is created; SetUnscaled on the handle runs it in real time.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class CanvasGroup;
class Image;
class Text;

TweenHandle DOFade(CanvasGroup& group, float alpha, float duration);
TweenHandle DOFade(Image& image, float alpha, float duration); // the colour's alpha only
TweenHandle DOColor(Image& image, const Color& color, float duration);
TweenHandle DOFade(Text& text, float alpha, float duration); // the colour's alpha only
TweenHandle DOColor(Text& text, const Color& color, float duration);

} // namespace engine::ui
