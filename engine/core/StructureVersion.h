#pragma once
// A count of the changes to the shape of the scenes on this thread: an object linked to or unlinked from
// a parent, a component added or set to be destroyed, and the few component fields that say how the
// hierarchy is laid out (a UI element's anchors, pivot and size). What is derived from these alone, such
// as the UI's layout, can be kept for as long as the count stands still. Every engine of a thread shares
// the count: a change in one only makes another recompute, never keep a stale answer.
#include <cstdint>

namespace engine {

class StructureVersion final {
public:
    [[nodiscard]] static std::uint64_t Current() { return s_version; }
    static void Bump() { ++s_version; }

private:
    static inline thread_local std::uint64_t s_version{0};
};

} // namespace engine
