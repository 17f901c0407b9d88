#pragma once
// Lookups in the loaded scene for game code. Apart from Engine.h because they need the whole scene's
// definition, which most users of the engine never do.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

// The first component of a type in the loaded scene (active objects only unless asked).
template <class T> [[nodiscard]] T* FindFirstObjectByType(bool includeInactive = false) {
    return Engine::Current().Scenes().ActiveScene().FindFirst<T>(includeInactive);
}

} // namespace engine
