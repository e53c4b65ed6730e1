/*
 * Records the safe area and the bar's rectangle; moves nothing.
 */
#include "screen/iOSSafeAreaFooter.h"
#include "platform/core/Screen.h"

void iOSSafeAreaFooter::Awake() {
    safe_area = Screen::safeArea();
    rect = &transform().rect();
}
