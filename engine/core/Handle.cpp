/*
 * Backs weak handles with one table of slots. A live Trackable occupies a slot, and a handle's
 * slot and generation pair resolves only while both still match. Nothing here locks the table.
 */
#include "engine/core/Handle.h"

#include <cassert>

namespace engine {
namespace {

struct Slot {
    Trackable* object{nullptr};
    std::uint32_t generation{1};
};

struct HandleTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

} // namespace

Trackable::Trackable() {
    HandleTable& t = Table();
    if (t.freeSlots.empty()) {
        _slot = std::uint32_t(t.slots.size());
        t.slots.push_back({});
    } else {
        _slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    t.slots[_slot].object = this;
    _generation = t.slots[_slot].generation;
}

// Raising the generation cuts off old handles before the slot is reused: after slot 4, generation
// 1 is freed, its next object gets generation 2, and a handle holding (4, 1) resolves to null.
Trackable::~Trackable() {
    HandleTable& t = Table();
    Slot& s = t.slots[_slot];
    assert(s.object == this);
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1; // 0 is reserved for "never set"
    t.freeSlots.push_back(_slot);
}

namespace detail {
Trackable* ResolveHandle(std::uint32_t slot, std::uint32_t generation) {
    const HandleTable& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}
} // namespace detail

} // namespace engine
