#pragma once
// The components of one kind that are active and enabled right now, in the order they became so. A
// renderer walks these instead of every object of every scene; components join in OnActivate and leave
// in OnDeactivate, which the lifecycle runs before destruction, so the lists never hold a dead pointer.
// The sets are process-wide; a renderer keeps the members of its own engine.
#include <algorithm>
#include <vector>

namespace engine {

template <class T> class ActiveSet final {
public:
    void Add(T* item) { _items.push_back(item); }
    void Remove(T* item) {
        if (auto it = std::find(_items.begin(), _items.end(), item); it != _items.end()) _items.erase(it);
    }
    [[nodiscard]] const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
};

} // namespace engine
