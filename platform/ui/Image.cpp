/*
 * Corrects sizeDelta by the missing size, so the result holds under any anchors.
 */
#include "platform/ui/Image.h"
#include "platform/core/Transform.h"

void Image::SetNativeSize() {
    if (!sprite) return;
    Vector2 now = transform().rectSize();
    auto& r = transform().rect();
    r.sizeDelta += Vector2{sprite->width(), sprite->height()} - now;
}
