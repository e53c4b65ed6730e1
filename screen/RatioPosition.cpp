/*
 * Places the object at the shape's local x and y.
 */
#include "screen/RatioPosition.h"

void AspectPosition::apply(Vector2 v) {
    transform().setLocalPosition({v.x, v.y, 0});
}
