#pragma once
// Every scene builder of the game, by name: registered with a scene manager, and listed so that a name can
// be checked before anything is opened.
#include <string>
#include <vector>

namespace engine {
class SceneManager;
}

namespace content {

void RegisterScenes(engine::SceneManager& scenes);
[[nodiscard]] std::vector<std::string> SceneNames(); // the names RegisterScenes registers, in that order

} // namespace content
