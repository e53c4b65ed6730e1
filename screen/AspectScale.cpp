/*
 * Applies the shape's value to the x and y scale, keeping z.
 */
#include "screen/AspectScale.h"

void AspectScale::apply(float v) {
    const float z = transform().localScale().z;
    transform().setLocalScale({v, v, z});
}
