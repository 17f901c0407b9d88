// The allocation-free stable sort gives what std::stable_sort gives: sorted by the key, equal keys in the
// order they came in.
#include "engine/core/StableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Item = std::pair<int, int>; // key, arrival

TEST(StableSortInPlace, SortsByTheKeyAndKeepsEqualKeysInArrivalOrder) {
    const std::vector<std::vector<int>> cases = {
        {}, {7}, {1, 2, 3}, {3, 2, 1}, {2, 2, 2, 2}, {5, 1, 5, 1, 3, 5, 0}, {0, -4, 9, -4, 9, 0, 1, 1},
    };
    for (const std::vector<int>& keys : cases) {
        std::vector<Item> items;
        for (int i = 0; i < int(keys.size()); ++i)
            items.emplace_back(keys[std::size_t(i)], i);
        std::vector<Item> expected = items;
        const auto byKey = [](const Item& a, const Item& b) { return a.first < b.first; };
        std::stable_sort(expected.begin(), expected.end(), byKey);
        engine::StableSortInPlace(items.begin(), items.end(), byKey);
        EXPECT_EQ(items, expected) << keys.size() << " keys";
    }
}

} // namespace
