#pragma once
// UTF-8 decoding for text shown on screen. Text comes from data files a translator edited by hand, so the
// decoder never fails: each ill-formed piece becomes one U+FFFD, following the Unicode "maximal subpart"
// practice (the same count of replacement characters browsers show).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Reads the code point starting at `offset` and moves `offset` past it (at least one byte).
// Overlong forms, surrogates, values past U+10FFFF, stray continuation bytes and cut-off sequences all
// read as U+FFFD. `offset` must be below `text.size()`.
[[nodiscard]] char32_t DecodeUtf8(std::string_view text, std::size_t& offset);

// Every code point of `text`, ill-formed pieces replaced.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view text);

// Appends the UTF-8 form of `cp` (U+FFFD for surrogates and values past U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

} // namespace engine
