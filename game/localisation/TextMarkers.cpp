/*
 * Builds the result in one forward pass, copying the stretches between matches.
 */
#include "game/localisation/TextMarkers.h"

namespace Vorlo::Assets::Game::Scripts::Localization {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    // An empty `from` would match without moving `at` forward and loop forever, so the text is
    // copied whole.
    for (std::size_t found; !from.empty() && (found = text.find(from, at)) != std::string_view::npos;
         at = found + from.size()) {
        out.append(text.substr(at, found - at));
        out.append(to);
    }
    out.append(text.substr(at));
    return out;
}

} // namespace Vorlo::Assets::Game::Scripts::Localization
