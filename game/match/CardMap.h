#pragma once
// A map from card identifier to card object, keyed by the identifier's identity (its address), that keeps
// its entries in the order they were added. Removing an entry leaves the order of the others unchanged.
// The match holds at most a few dozen cards, so a vector with a linear search is the fastest form.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Vorlo::Root::Durak {

class CardIdentifier;

template <class V> class CardMap final {
public:
    using Entry = std::pair<const CardIdentifier*, V>;

    void Add(const CardIdentifier* key, V value) { // an existing key keeps its place and takes the new value
        for (Entry& e : _entries)
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        _entries.emplace_back(key, std::move(value));
    }
    bool Remove(const CardIdentifier* key) { // false for an absent key
        auto it = std::find_if(_entries.begin(), _entries.end(), [key](const Entry& e) { return e.first == key; });
        if (it == _entries.end()) return false;
        _entries.erase(it);
        return true;
    }
    [[nodiscard]] bool ContainsKey(const CardIdentifier* key) const {
        return std::any_of(_entries.begin(), _entries.end(), [key](const Entry& e) { return e.first == key; });
    }
    [[nodiscard]] bool ContainsValue(const V& value) const {
        return std::any_of(_entries.begin(), _entries.end(), [&value](const Entry& e) { return e.second == value; });
    }
    [[nodiscard]] const V* Find(const CardIdentifier* key) const {
        for (const Entry& e : _entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    [[nodiscard]] std::size_t Count() const { return _entries.size(); }
    [[nodiscard]] bool Empty() const { return _entries.empty(); }
    [[nodiscard]] const Entry& First() const { return _entries.front(); }
    [[nodiscard]] const std::vector<Entry>& Entries() const { return _entries; } // in the order added
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

} // namespace Vorlo::Root::Durak
