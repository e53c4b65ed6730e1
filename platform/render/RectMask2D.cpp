/*
 * Gives the rectangle's screen box, using the camera of its canvas.
 */
#include "platform/render/RectMask2D.h"
#include "platform/render/RectTransformUtility.h"

Rect RectMask2D::screenRect() const {
    return RectTransformUtility::screenRectOf(transform());
}
