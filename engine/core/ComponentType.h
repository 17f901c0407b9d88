#pragma once
// Which class a component is, answered without a dynamic_cast on the hot path.
//
// Every component carries the id of its most-derived class (TypeId.h), set by SceneObject::AddComponent<T>
// (the only way a component comes to be).
//
// A lookup by a final class compares ids. A lookup by anything else (a base class such as Collider, or an
// interface a component implements beside Component, such as a pointer handler) is resolved once per pair
// of (class looked for, concrete class) with a dynamic_cast and remembered as the offset between the two
// subobjects, which is the same for every object of one concrete class.
#include "engine/core/TypeId.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

namespace detail {
// The remembered casts to one class or interface T. Plain arrays, constant-initialised and trivially
// destroyed, so a lookup is safe at any time of the program's life; one per thread, so engines on two
// threads never share one; past the last slot a cast is simply not remembered.
template <class T> struct CastMemo {
    struct Entry {
        TypeId concrete;
        std::ptrdiff_t offset; // from the Component subobject to the T subobject; NO_CAST when it is not a T
    };
    static constexpr std::ptrdiff_t NO_CAST = PTRDIFF_MIN;
    static constexpr std::size_t SLOTS = 64;
    static inline thread_local std::array<Entry, SLOTS> entries{};
    static inline thread_local std::size_t count{0};
};

} // namespace detail

// The component as a T, or null when it is not one (defined in Component.h, where Component is complete).
template <class T> [[nodiscard]] T* ComponentCast(Component* component);

} // namespace engine
