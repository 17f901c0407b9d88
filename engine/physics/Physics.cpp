#include "engine/physics/Physics.h"

namespace engine {
void Physics::Step(float) {}
} // namespace engine
