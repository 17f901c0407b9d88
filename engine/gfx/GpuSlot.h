#pragma once
// Where a CPU-side asset (texture, mesh, render texture) keeps the GL objects a renderer made for it.
// The data classes never call GL: the renderer fills the slot on first use and re-uploads when the
// asset's version moves on. When an asset dies its GL names are handed to whoever made them (the
// releaser that renderer registered), which deletes them on its own thread and context; if that renderer
// is gone already, the names died with its context and are dropped. A copied asset starts with an
// empty slot, so two assets never share GL names.
#include <array>
#include <cstdint>
#include <functional>

namespace engine {

enum class GpuKind : std::uint8_t { None, Texture, Mesh, RenderTarget };

class GpuSlot final {
public:
    GpuSlot() = default;
    ~GpuSlot() { Release(); }
    GpuSlot(const GpuSlot&) {}
    GpuSlot& operator=(const GpuSlot& other) {
        if (this != &other) Release();
        return *this;
    }

    [[nodiscard]] bool Filled(std::uint64_t owner) const { return _owner == owner && _owner != 0; }
    [[nodiscard]] std::uint64_t Owner() const { return _owner; }
    [[nodiscard]] const std::array<std::uint32_t, 4>& Names() const { return _names; }
    [[nodiscard]] std::uint64_t UploadedVersion() const { return _version; }

    // Called by a renderer once it made (or remade) the objects.
    void Fill(std::uint64_t owner, GpuKind kind, const std::array<std::uint32_t, 4>& names, std::uint64_t version);
    void SetUploadedVersion(std::uint64_t version) { _version = version; }
    void Release(); // hands the names back to their renderer; the slot is empty afterwards

    // A renderer registers itself while its context lives; owner ids are never reused.
    using Releaser = std::function<void(GpuKind, const std::array<std::uint32_t, 4>&)>;
    static std::uint64_t RegisterOwner(Releaser releaser);
    static void UnregisterOwner(std::uint64_t owner);

private:
    std::uint64_t _owner{0}; // 0: empty
    GpuKind _kind{GpuKind::None};
    std::array<std::uint32_t, 4> _names{};
    std::uint64_t _version{0};
};

} // namespace engine
