#pragma once
#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

// A scroll view: a finger or the mouse drags its content inside the viewport; released, the content keeps
// moving and slows down (inertia); pulled past the ends it stretches and springs back (elastic) or stops
// (clamped); the wheel scrolls it.
class ScrollRect : public Component, public DragHandler, public ScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<GameObject> content;
    Ref<GameObject> viewport; // its own object when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // seconds to spring back, about
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity left after one second
    float scrollSensitivity = 40;    // canvas units per wheel step
    ControlEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void setVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }
    // 0..1 over the scrollable range (0 = left / bottom).
    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    GameObject* viewObject() const;
    // How far the content is out of the viewport's bounds (canvas units), per axis.
    Vector2 offsetOutOfBounds(Vector2 delta = {}) const;
    Rect contentRectInView() const;
    Rect viewRect() const;
    void setContentPosition(Vector2 anchored);
    static float rubber(float overStretch, float viewSize);

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 dragStartContent_{};
    Vector2 dragStartPointer_{};
    Vector2 prevPosition_{};
    bool havePrev_ = false;
};
