/*
 * Routes GL names back to the renderer that made them through one process-wide table:
 * RegisterOwner adds a releaser under a new id, Fill ties a slot to that id, and Release looks it
 * up.
 */
#include "engine/gfx/GpuSlot.h"

#include <map>

namespace engine {
namespace {

struct Owners {
    std::uint64_t next{1};
    std::map<std::uint64_t, GpuSlot::Releaser> live;
};

// Never destroyed: assets held in statics release their slots after main returns.
Owners& TheOwners() {
    static Owners* owners = new Owners;
    return *owners;
}

} // namespace

void GpuSlot::Fill(std::uint64_t owner, GpuKind kind, const std::array<std::uint32_t, 4>& names,
                   std::uint64_t version) {
    // Only a change of owner hands the old names back; a refill by the same owner just overwrites
    // them.
    if (_owner != 0 && _owner != owner) Release();
    _owner = owner;
    _kind = kind;
    _names = names;
    _version = version;
}

void GpuSlot::Release() {
    if (_owner == 0) return;
    Owners& owners = TheOwners();
    if (auto it = owners.live.find(_owner); it != owners.live.end() && it->second) it->second(_kind, _names);
    _owner = 0;
    _kind = GpuKind::None;
    _names = {};
    _version = 0;
}

std::uint64_t GpuSlot::RegisterOwner(Releaser releaser) {
    Owners& owners = TheOwners();
    const std::uint64_t id = owners.next++;
    owners.live.emplace(id, std::move(releaser));
    return id;
}

// Does not call the releaser; slots still holding this id find no entry later and simply clear
// themselves.
void GpuSlot::UnregisterOwner(std::uint64_t owner) {
    TheOwners().live.erase(owner);
}

} // namespace engine
