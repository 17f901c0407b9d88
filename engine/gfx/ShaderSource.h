#pragma once
// Shader files may share code: a line `#include "Common/Lighting.glsl"` stands for that file's text (named
// as shaders are, from the Shaders folder; the extension may be left off). ExpandIncludes puts the text in
// place, each file at most once per program (a second include of it is dropped), files included by included
// files too, and marks the join with #line directives: the included text counts as source string 1, 2, ...
// and the lines after it go on with the including file's own numbers, so that a compile error still names
// the right line. A file that cannot be read, or one that includes itself through others, makes the whole
// expansion fail with the reason in `error`.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads an included file by its name without extension ("Common/Lighting"); nullopt when it cannot.
using ShaderFileReader = std::function<std::optional<std::string>(std::string_view name)>;

[[nodiscard]] std::optional<std::string> ExpandIncludes(const std::string& source, const ShaderFileReader& read,
                                                        std::string& error);

} // namespace engine
