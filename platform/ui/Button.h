#pragma once
#include "platform/core/ControlEvent.h"
#include "platform/ui/Selectable.h"

// A press: a finger that goes down and comes up on it (without dragging away) calls onClick.
class Button : public Selectable, public PointerClickHandler {
public:
    ControlEvent<> onClick;

    // Presses it by code, as a finger would (nothing happens while it is not interactable). The auto mode
    // uses this; `onClick.Invoke()` calls the handlers even when it is not interactable.
    void Press();

    void OnPointerClick(PointerEventData& e) override;
};
