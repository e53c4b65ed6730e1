/*
 * Passes a press, by finger or code, to onClick while interactable.
 */
#include "platform/ui/Button.h"

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}
