#pragma once
// The escape markers the table's parse writes into stored texts where a quoted cell held a comma, a line
// break or a doubled quote, and the one string helper the parse and the lookups share.
#include <string>
#include <string_view>

namespace Vorlo::Assets::Game::Scripts::Localization {

struct TextMarkers final {
    static constexpr std::string_view COMMA = "[_comma_]";          // what a lookup turns back into ","
    static constexpr std::string_view SPACED_COMMA = " [_comma_] "; // what the parse writes for a quoted ","
    static constexpr std::string_view NEWLINE = "[_newline_]";      // a quoted line break, kept as stored
    static constexpr std::string_view SPACED_QUOTE = " [_quote_] "; // a doubled quote, kept as stored
};

// `text` with every occurrence of `from` replaced by `to`, left to right, without rescanning what was put in.
[[nodiscard]] std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

} // namespace Vorlo::Assets::Game::Scripts::Localization
