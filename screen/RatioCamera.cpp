/*
 * Stores the object's camera before the first layout, then sets its size.
 */
#include "screen/RatioCamera.h"

void AspectCamera::remember() {
    if (auto* cam = GetComponent<Camera>()) c = Ref<Camera>(*cam);
}

void AspectCamera::apply(float v) {
    if (c) c->orthographicSize = v;
}
