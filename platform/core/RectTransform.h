#pragma once
#include "platform/core/Math.h"

// The UI rectangle of an object under a canvas. Positions are canvas units; y grows upwards.
// The anchored position is the primary value, so a rectangle follows its anchors when its parent resizes.
struct RectTransform {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // The rectangle's size inside a parent rectangle of the given size.
    Vector2 size(Vector2 parentSize) const {
        return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    // The pivot's position in the parent's local space, given the parent's rectangle (lower-left, size).
    Vector2 pivotInParent(Vector2 parentMin, Vector2 parentSize) const {
        Vector2 a{Mathf::Lerp(anchorMin.x, anchorMax.x, pivot.x),
                  Mathf::Lerp(anchorMin.y, anchorMax.y, pivot.y)};
        return parentMin + Vector2::Scale(parentSize, a) + anchoredPosition;
    }
    void setStretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};
