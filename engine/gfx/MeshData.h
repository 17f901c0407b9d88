#pragma once
// Triangle mesh data on the CPU: what the generators produce and the renderer uploads.
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; // three per triangle, counter-clockwise seen from outside

    [[nodiscard]] bool Empty() const { return indices.empty(); }
};

} // namespace engine
