#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Element i of a picture list set by the scene; a clear error instead of a read past the end.
template <class T>
const std::shared_ptr<T>& spriteAt(const std::vector<std::shared_ptr<T>>& list, int i, const char* what) {
    if (i < 0 || static_cast<size_t>(i) >= list.size())
        throw std::out_of_range(std::string(what) + ": no picture " + std::to_string(i) +
                                " (the list holds " + std::to_string(list.size()) + ")");
    return list[static_cast<size_t>(i)];
}
