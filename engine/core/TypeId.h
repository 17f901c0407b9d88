#pragma once
// An id for a C++ type without RTTI: the address of a variable that exists once per type in the whole
// program. A static inline member of a class template is merged across translation units by the linker,
// and its address is a link-time constant, so there is no start-up order to get wrong. It is writable data
// on purpose: identical-code folding may merge equal read-only constants, never writable ones. A type
// private to one translation unit (an anonymous namespace) has an id of its own there.
#include <type_traits>

namespace engine {

using TypeId = const void*;

namespace detail {
template <class T> struct TypeIdTag {
    static inline char id{0}; // only its address matters
};
} // namespace detail

template <class T> [[nodiscard]] constexpr TypeId TypeIdOf() {
    return &detail::TypeIdTag<std::remove_cv_t<T>>::id;
}

} // namespace engine
