/*
 * Gives the mask's area as the screen rectangle of its transform.
 */
#include "platform/RectMask2D.h"
#include "platform/RectTransformUtility.h"

Rect RectMask2D::screenRect() const {
    return RectTransformUtility::screenRectOf(transform());
}
