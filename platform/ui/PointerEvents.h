#pragma once
#include "platform/core/Math.h"

class GameObject;

// One finger (or the mouse, as finger 0) as the UI event system sees it.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;                   // screen pixels, lower-left origin
    Vector2 pressPosition;              // where it went down
    Vector2 delta;                      // since the last event
    GameObject* pointerPress = nullptr; // the object that received the press
    GameObject* pointerDrag = nullptr;  // the object that is being dragged
    bool dragging = false;
    bool eligibleForClick = false; // cleared once a drag starts
    float scrollDelta = 0;         // wheel steps, positive = away from the user
    bool used = false;
};

// Interfaces a component implements to receive pointer events from the event system. The event goes to
// the nearest component up the hierarchy from the topmost UI element under the pointer that implements it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual void OnEndDrag(PointerEventData& e) = 0;
    // Called on press, before any drag (a scroll view stops its inertia here).
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
