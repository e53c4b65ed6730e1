/*
 * Writes the shape's value straight into the rectangle's anchored position.
 */
#include "screen/RatioPositionUI.h"

void AspectPositionUI::apply(Vector2 v) {
    transform().rect().anchoredPosition = v;
}
