#pragma once
// A tutorial hint to queue: the localisation key of its text, for example "hint.first".
#include <string>

namespace Vorlo::Game::Scripts::Durak {

struct Hint final {
    explicit Hint(std::string text) : Text(std::move(text)) {}
    std::string Text;
};

} // namespace Vorlo::Game::Scripts::Durak
