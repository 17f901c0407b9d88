#pragma once
// One font library, atlas and layout shared by the text tests: fontconfig start-up and face loading are
// the slow part, and every test of the system fonts can share them.
#include "engine/gfx/FontLibrary.h"
#include "engine/gfx/GlyphAtlas.h"
#include "engine/gfx/TextLayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

struct SystemText {
    FontLibrary fonts;
    GlyphAtlas atlas{fonts};
    TextLayout layout{fonts, atlas};
};

inline SystemText& SharedText() {
    static SystemText text;
    return text;
}

// The visible text of each line, as the input's bytes.
inline std::vector<std::string> LineTexts(std::string_view input, const LaidOutText& text) {
    std::vector<std::string> lines;
    for (const TextLine& line : text.lines)
        lines.emplace_back(input.substr(line.byteBegin, line.byteEnd - line.byteBegin));
    return lines;
}

} // namespace engine::test
