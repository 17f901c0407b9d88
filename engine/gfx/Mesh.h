#pragma once
// Triangles the renderer draws: MeshData on the CPU plus the slot of its GL buffers. Changing the data
// moves the version on, so the buffers are refilled before the next draw.
#include "engine/gfx/GpuSlot.h"
#include "engine/gfx/MeshData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Mesh final {
public:
    Mesh() = default;
    explicit Mesh(MeshData data, std::string name = {});
    [[nodiscard]] static std::shared_ptr<Mesh> Create(MeshData data, std::string name = {});

    [[nodiscard]] const MeshData& Data() const { return _data; }
    void SetData(MeshData data);
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] Vector3 BoundsMin() const { return _min; } // local axis-aligned bounds
    [[nodiscard]] Vector3 BoundsMax() const { return _max; }

    [[nodiscard]] std::uint64_t Version() const { return _version; }
    [[nodiscard]] GpuSlot& Gpu() const { return _gpu; } // the renderer's

private:
    void ComputeBounds();

    MeshData _data;
    std::string _name;
    Vector3 _min{0};
    Vector3 _max{0};
    std::uint64_t _version{1};
    mutable GpuSlot _gpu;
};

} // namespace engine
