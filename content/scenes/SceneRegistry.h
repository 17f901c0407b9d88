#pragma once
// Registers every scene builder of the game with a scene manager.
namespace engine {
class SceneManager;
}

namespace content {

void RegisterScenes(engine::SceneManager& scenes);

} // namespace content
