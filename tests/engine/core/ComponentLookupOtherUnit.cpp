// The other translation unit of the lookup tests: a class's id must be the same here as there, and a class
// private to this file must differ from a private class of the same name there.
#include "tests/engine/core/ComponentLookupProbes.h"

namespace {
class LocalProbe final : public engine::Component {};
} // namespace

namespace lookup_probes {

Square* AddSquareElsewhere(engine::SceneObject& object) {
    return object.AddComponent<Square>();
}

bool FindsSquareElsewhere(const engine::SceneObject& object) {
    return object.GetComponent<Square>() != nullptr;
}

void AddLocalProbeElsewhere(engine::SceneObject& object) {
    object.AddComponent<LocalProbe>();
}

bool FindsLocalProbeElsewhere(const engine::SceneObject& object) {
    return object.GetComponent<LocalProbe>() != nullptr;
}

} // namespace lookup_probes
