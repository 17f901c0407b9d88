#include "engine/gfx/ShaderSource.h"

#include <set>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// The name in `#include "Name"` (leading blanks allowed), without a ".glsl" ending; nullopt for any
// other line.
std::optional<std::string> IncludedName(const std::string& line) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 8, "#include") != 0) return std::nullopt;
    const auto open = line.find('"', start + 8);
    const auto close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) return std::nullopt;
    std::string name = line.substr(open + 1, close - open - 1);
    constexpr std::string_view EXTENSION = ".glsl";
    if (name.size() > EXTENSION.size() && name.ends_with(EXTENSION)) name.resize(name.size() - EXTENSION.size());
    return name;
}

// A `#line N` or `#line N S` directive's N; nullopt for any other line.
std::optional<int> LineDirective(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    int number = 0;
    if (!(in >> word) || word != "#line" || !(in >> number)) return std::nullopt;
    return number;
}

struct Expansion {
    const ShaderFileReader& read;
    std::string& error;
    std::set<std::string> included; // every file put in so far
    std::vector<std::string> open;  // the files being expanded, outermost first
    int sourceStrings{0};           // source string numbers handed out
    std::string out;

    // Appends `text`, counted as source string `source`, with its includes put in place.
    bool Append(const std::string& text, int source) {
        std::istringstream in(text);
        std::string line;
        int number = 1; // of the line about to be read
        while (std::getline(in, line)) {
            if (const auto directive = LineDirective(line)) {
                out += line + "\n";
                number = *directive;
                continue;
            }
            const auto name = IncludedName(line);
            if (!name) {
                out += line + "\n";
                ++number;
                continue;
            }
            if (!Include(*name)) return false;
            ++number;
            out += "#line " + std::to_string(number) + " " + std::to_string(source) + "\n";
        }
        return true;
    }

    bool Include(const std::string& name) {
        for (const std::string& o : open)
            if (o == name) {
                error = "'" + name + "' includes itself";
                return false;
            }
        if (!included.insert(name).second) return true; // already in: once is enough
        const std::optional<std::string> text = read(name);
        if (!text) {
            error = "the included file '" + name + "' cannot be read";
            return false;
        }
        const int source = ++sourceStrings;
        out += "#line 1 " + std::to_string(source) + "\n";
        open.push_back(name);
        const bool ok = Append(*text, source);
        open.pop_back();
        return ok;
    }
};

} // namespace

std::optional<std::string> ExpandIncludes(const std::string& source, const ShaderFileReader& read, std::string& error) {
    Expansion expansion{read, error, {}, {}, 0, {}};
    if (!expansion.Append(source, 0)) return std::nullopt;
    return std::move(expansion.out);
}

} // namespace engine
