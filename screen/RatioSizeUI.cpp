/*
 * Writes the shape's value into sizeDelta.y, leaving x alone.
 */
#include "screen/RatioSizeUI.h"

void AspectSizeUI::apply(float v) {
    transform().rect().sizeDelta.y = v;
}
