#pragma once
// The text of a settings file, read and written within bounds that no hand-edited or damaged file can push
// past, so that one odd entry costs that entry and never the whole file, a crash or a runaway save:
//
//   nesting  a value nested more than MAX_NESTING levels deep (arrays and objects; the file's own object is
//            the first level) is never built, and its entry is left out. Writing then never recurses deeper
//            than MAX_NESTING either.
//   numbers  a number beyond the range of a double (1e400) leaves out its entry, not the whole file.
//   size     the text written is never larger than the reader accepts: indented when that fits, compact
//            otherwise, and when even the compact text would not fit, the largest entries are left out.
//
// An entry is one key of the file's object with everything under it. Parsing never throws and runs in time
// linear in the size of the text.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LeftOut {
    std::string key;
    std::string reason; // "nested deeper than 16 levels", ...
};

struct ParsedSettings {
    bool ok{false};               // the text is a JSON object; `values` holds it
    nlohmann::json values;        // an object when ok
    std::string error;            // why not, worded to follow "the settings file <path> "
    std::vector<LeftOut> leftOut; // entries dropped, in the order of the file
};

struct FormattedSettings {
    std::string text;             // ends with a newline
    std::vector<LeftOut> leftOut; // entries dropped from `values` to fit
};

inline constexpr int MAX_NESTING = 16;

[[nodiscard]] ParsedSettings ParseSettings(std::string_view text);
// The text to write for `values` (an object), at most maxBytes long. Entries it has to leave out are
// erased from `values` too, so that what stays in memory is what is on disk.
[[nodiscard]] FormattedSettings FormatSettings(nlohmann::json& values, std::size_t maxBytes);
// "2 entries left out: "deep" (nested deeper than 16 levels), ..." in at most a few hundred bytes.
[[nodiscard]] std::string DescribeLeftOut(const std::vector<LeftOut>& leftOut);

} // namespace engine
