/*
 * Asks GLX for the width and height of the current drawable, and gives none without a current
 * context.
 */
#include "engine/backend/GlxDrawable.h"

#include <epoxy/glx.h>

namespace engine {

std::optional<std::pair<int, int>> CurrentGlxDrawableSize() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable || !glXGetCurrentContext()) return std::nullopt;
    // Zeroed first, so that a query that writes nothing counts as no size.
    unsigned width = 0, height = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    if (width == 0 || height == 0) return std::nullopt;
    return std::pair<int, int>{int(width), int(height)};
}

} // namespace engine
