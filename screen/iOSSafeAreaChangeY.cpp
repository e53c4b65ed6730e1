/*
 * Records the safe area and the element's rectangle; moves nothing.
 */
#include "screen/iOSSafeAreaChangeY.h"
#include "platform/core/Screen.h"

void iOSSafeAreaChangeY::Awake() {
    safe_area = Screen::safeArea();
    rect = &transform().rect();
}
