/*
 * Keeps a mesh's triangles and its bounds in step: construction and later data changes both go
 * through one pass that first drops unusable triangles, then measures the vertices.
 */
#include "engine/gfx/Mesh.h"

#include "engine/core/Log.h"

namespace engine {

Mesh::Mesh(MeshData data, std::string name) : _data(std::move(data)), _name(std::move(name)) {
    ComputeBounds();
}

std::shared_ptr<Mesh> Mesh::Create(MeshData data, std::string name) {
    return std::make_shared<Mesh>(std::move(data), std::move(name));
}

void Mesh::SetData(MeshData data) {
    _data = std::move(data);
    ComputeBounds();
    ++_version;
}

void Mesh::ComputeBounds() {
    // An index past the vertices would read outside the buffer on the GPU: drop such triangles here.
    const std::size_t count = _data.vertices.size();
    std::size_t bad = 0;
    std::vector<std::uint32_t> kept;
    kept.reserve(_data.indices.size());
    // Written as i + 2 < size because size - 2 would wrap around on an empty list. Seven indices
    // give triangles at 0 and 3; the seventh is left out.
    for (std::size_t i = 0; i + 2 < _data.indices.size(); i += 3) {
        const auto a = _data.indices[i], b = _data.indices[i + 1], c = _data.indices[i + 2];
        if (a >= count || b >= count || c >= count) {
            ++bad;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (bad > 0 || _data.indices.size() % 3 != 0) {
        Log::Warning("mesh '{}': dropped {} triangles with indices past its {} vertices", _name, bad, count);
        _data.indices = std::move(kept);
    }
    if (_data.vertices.empty()) {
        _min = _max = Vector3(0);
        return;
    }
    // Starts from a real vertex, since starting from zero would stretch the bounds to the origin.
    // Vertices that no triangle uses count too.
    _min = _max = _data.vertices.front().position;
    for (const Vertex& v : _data.vertices) {
        _min = glm::min(_min, v.position);
        _max = glm::max(_max, v.position);
    }
}

} // namespace engine
