#pragma once
#include <string>
#include <string_view>

// Object layers (what a camera draws, what the UI hit test sees), 32 of them, named by the scene.
class LayerMask {
public:
    static constexpr int Everything = -1;
    static constexpr int Nothing = 0;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void setLayerName(int layer, std::string name);
    // The mask of the named layers (unknown names add nothing).
    static int GetMask(std::initializer_list<std::string_view> names);
    static bool contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
    }
};

// Drawing order groups of world renderers: later layers draw over earlier ones. "Default" always exists.
class SortingLayer {
public:
    // Defines the layers in drawing order; "Default" is kept where listed, or put first.
    static void define(std::initializer_list<std::string_view> namesInOrder);
    // The drawing rank of a layer; 0 ("Default"'s rank) for unknown names.
    static int rank(std::string_view name);
    static bool exists(std::string_view name);
    static void reset();
};
