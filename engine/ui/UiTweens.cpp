/*
 * Hands the tween library's To a getter and a setter for one public field of a UI component, so a
 * running tween writes that field directly and leaves the component's other fields alone.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// Capturing by reference is safe: the tween checks its owner before every write and ends once the
// component is destroyed.

TweenHandle DOFade(CanvasGroup& group, float alpha, float duration) {
    return To([&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, alpha, duration, &group,
              &group);
}

TweenHandle DOFade(Image& image, float alpha, float duration) {
    return To([&image] { return image.color.a; }, [&image](float a) { image.color.a = a; }, alpha, duration, &image,
              &image);
}

TweenHandle DOColor(Image& image, const Color& color, float duration) {
    // The setter replaces the whole colour, alpha included, so a DOFade running on the same image
    // at the same time writes the same alpha.
    return To([&image] { return image.color; }, [&image](const Color& c) { image.color = c; }, color, duration, &image,
              &image);
}

TweenHandle DOFade(Text& text, float alpha, float duration) {
    return To([&text] { return text.color.a; }, [&text](float a) { text.color.a = a; }, alpha, duration, &text, &text);
}

TweenHandle DOColor(Text& text, const Color& color, float duration) {
    return To([&text] { return text.color; }, [&text](const Color& c) { text.color = c; }, color, duration, &text,
              &text);
}

} // namespace engine::ui
