#pragma once
// Generation-checked weak references. Every SceneObject and Component is Trackable: it owns a slot in a
// process-wide table, and a Handle remembers the slot and its generation. Once the target is destroyed the
// slot's generation moves on and every Handle to it answers null, so tasks, tweens and subscriptions that
// outlive their target never touch freed memory.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Trackable {
public:
    Trackable();
    virtual ~Trackable();
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    [[nodiscard]] std::uint32_t HandleSlot() const { return _slot; }
    [[nodiscard]] std::uint32_t HandleGeneration() const { return _generation; }

private:
    std::uint32_t _slot{0};
    std::uint32_t _generation{0};
};

namespace detail {
// Looks a slot up: the object if the generation still matches, else null.
[[nodiscard]] Trackable* ResolveHandle(std::uint32_t slot, std::uint32_t generation);
} // namespace detail

template <class T> class Handle final {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { // NOLINT: implicit on purpose, a pointer converts to a handle where one is stored
        if (target) {
            const Trackable* t = target;
            _slot = t->HandleSlot();
            _generation = t->HandleGeneration();
        }
    }

    [[nodiscard]] T* Get() const {
        if (_generation == 0) return nullptr;
        return static_cast<T*>(detail::ResolveHandle(_slot, _generation));
    }
    [[nodiscard]] T* operator->() const { return Get(); }
    [[nodiscard]] T& operator*() const { return *Get(); }
    [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
    [[nodiscard]] bool IsSet() const { return _generation != 0; } // was given a target, alive or not
    void Reset() { _slot = 0, _generation = 0; }

    friend bool operator==(const Handle& a, const Handle& b) {
        return a._slot == b._slot && a._generation == b._generation;
    }

private:
    std::uint32_t _slot{0};
    std::uint32_t _generation{0}; // 0 means "never set"
};

} // namespace engine
