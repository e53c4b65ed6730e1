/*
 * Translates between layer names and numbers with two tables: 32 fixed slots for object layers,
 * and an ordered list for sorting layers in which the position is the rank. Both are built on
 * first use, and lookups return the first match.
 */
#include "platform/core/Layers.h"
#include <array>
#include <vector>

namespace {
std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
std::vector<std::string>& sortingNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    auto& n = layerNames();
    // Unnamed slots are skipped, so an empty name gives -1 rather than the first free slot.
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? layerNames()[layer] : std::string();
}

void LayerMask::setLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) layerNames()[layer] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // Each layer sets the bit of its number: "Default" (0) and "UI" (5) give 1 + 32 = 33.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

void SortingLayer::define(std::initializer_list<std::string_view> namesInOrder) {
    auto& s = sortingNames();
    s.clear();
    for (auto n : namesInOrder)
        s.emplace_back(n);
    // Putting it in front moves the listed layers up by one: for "A", "B" the ranks become 1 and
    // 2.
    if (!exists("Default")) s.insert(s.begin(), "Default");
}

int SortingLayer::rank(std::string_view name) {
    auto& s = sortingNames();
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == name) return static_cast<int>(i);
    // An unknown name shares the rank of "Default", which is 1 if the layers were defined as
    // "Back", "Default".
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == "Default") return static_cast<int>(i);
    return 0;
}

bool SortingLayer::exists(std::string_view name) {
    for (auto& n : sortingNames())
        if (n == name) return true;
    return false;
}

void SortingLayer::reset() {
    sortingNames() = {"Default"};
}
