#pragma once
#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"
#include "platform/ui/Selectable.h"

// A value in [minValue, maxValue] set by pressing or dragging along the slider; the fill rectangle's
// anchors and the handle follow the value.
class Slider : public Selectable, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<GameObject> fillRect;   // anchors stretched from the start to the value
    Ref<GameObject> handleRect; // anchored at the value
    ControlEvent<float> onValueChanged;

    float value() const;
    // Clamped (and rounded to a whole number when asked); a change raises onValueChanged.
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(Vector2 screen);
    float value_ = 0;
};
