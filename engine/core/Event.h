#pragma once
// A multicast event. Subscribe returns a Subscription that removes the listener when it is destroyed or
// reset, so a listener cannot outlive its owner: keep the Subscription as a member of the listening object.
// Raising with no listeners does nothing; listeners may subscribe or unsubscribe while the event is raised
// (a listener added during a raise is first called by the next raise).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Subscription final {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : _unsubscribe(std::move(other._unsubscribe)) {
        other._unsubscribe = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _unsubscribe = std::move(other._unsubscribe);
            other._unsubscribe = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() { // unsubscribe now
        if (_unsubscribe) {
            auto f = std::move(_unsubscribe);
            _unsubscribe = nullptr;
            f();
        }
    }
    [[nodiscard]] bool Active() const { return _unsubscribe != nullptr; }

private:
    std::function<void()> _unsubscribe;
};

template <class... Args> class Event final {
public:
    using Listener = std::function<void(Args...)>;

    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Listener listener) {
        const std::uint64_t id = ++_state->nextId;
        _state->entries.push_back({id, std::move(listener)});
        std::weak_ptr<State> weak = _state;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) state->Remove(id);
        });
    }

    void Raise(Args... args) const {
        // Copy the ids first: a listener may unsubscribe itself or others, or subscribe new listeners.
        std::shared_ptr<State> state = _state;
        const std::size_t count = state->entries.size();
        for (std::size_t i = 0; i < count && i < state->entries.size(); ++i) {
            Entry& e = state->entries[i];
            if (e.listener) {
                Listener copy = e.listener; // the entry may move if the listener subscribes others
                copy(args...);
            }
        }
        state->Compact();
    }

    [[nodiscard]] std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const Entry& e : _state->entries)
            n += e.listener ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener; // empty once removed during a raise
    };
    struct State {
        std::vector<Entry> entries;
        std::uint64_t nextId{0};
        int raising{0};
        void Remove(std::uint64_t id) {
            for (Entry& e : entries)
                if (e.id == id) e.listener = nullptr;
        }
        void Compact() {
            std::erase_if(entries, [](const Entry& e) { return !e.listener; });
        }
    };
    std::shared_ptr<State> _state;
};

} // namespace engine
