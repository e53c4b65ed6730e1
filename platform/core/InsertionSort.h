#pragma once
#include <iterator>
#include <utility>

// A stable sort that never allocates, for the short, nearly sorted lists made every frame (cameras,
// root canvases); std::stable_sort takes a buffer from the heap.
template <class It, class Less> void insertionSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        auto v = std::move(*i);
        It j = i;
        for (; j != first && less(v, *std::prev(j)); --j)
            *j = std::move(*std::prev(j));
        *j = std::move(v);
    }
}
