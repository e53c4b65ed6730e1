/*
 * Sets the shape's local x, keeping y and zeroing z.
 */
#include "screen/RatioWidth.h"

void AspectWidth::apply(float v) {
    Vector3 p = transform().localPosition();
    transform().setLocalPosition({v, p.y, 0});
}
