#include "engine/gfx/Utf8.h"

#include <cassert>

namespace engine {

char32_t DecodeUtf8(std::string_view text, std::size_t& offset) {
    assert(offset < text.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(offset);
    if (lead < 0x80) {
        ++offset;
        return lead;
    }

    // The lead byte fixes the length and the allowed range of the first continuation byte; narrowing that
    // range is what rejects overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
    int length = 0;
    char32_t cp = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++offset; // a continuation byte with no lead, C0, C1 or F5..FF
        return REPLACEMENT_CHARACTER;
    }

    std::size_t i = offset + 1;
    for (int k = 1; k < length; ++k, ++i) {
        if (i >= text.size()) {
            offset = i; // cut off at the end: the whole started sequence is one replacement
            return REPLACEMENT_CHARACTER;
        }
        const unsigned char c = byte(i);
        if (c < low || c > high) {
            offset = i; // the offending byte starts the next read
            return REPLACEMENT_CHARACTER;
        }
        low = 0x80, high = 0xBF;
        cp = (cp << 6) | (c & 0x3F);
    }
    offset = i;
    return cp;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();)
        out.push_back(DecodeUtf8(text, offset));
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = REPLACEMENT_CHARACTER;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace engine
