#pragma once
// A stable sort that takes no memory from the heap: an insertion sort, for the short lists that are
// sorted every frame (canvases, lights, particle systems, the passes due at a point of the frame), whose
// order hardly changes from one frame to the next. std::stable_sort asks for a buffer on every call.
#include <iterator>
#include <utility>

namespace engine {

// Sorts [first, last) by `less`, keeping equal elements in the order they came in.
template <class It, class Less> void StableSortInPlace(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        for (; j != first && less(value, *std::prev(j)); --j)
            *j = std::move(*std::prev(j));
        *j = std::move(value);
    }
}

} // namespace engine
