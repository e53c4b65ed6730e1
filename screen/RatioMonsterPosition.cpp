/*
 * Moves the object to the shape's x, with z set to 0.
 */
#include "screen/RatioMonsterPosition.h"

void AspectMonsterPosition::apply(float v) {
    Vector3 p = transform().localPosition();
    transform().setLocalPosition({v, p.y, 0});
}
