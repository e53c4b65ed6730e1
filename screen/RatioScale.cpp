/*
 * Scales x and y alike by the shape's value, keeping z.
 */
#include "screen/RatioScale.h"

void RatioScale::apply(float v) {
    const float z = transform().localScale().z;
    transform().setLocalScale({v, v, z});
}
