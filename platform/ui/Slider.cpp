/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and the handle. A press
 * or drag is turned into a fraction of the track, then into a value, and ends in set, as the
 * public setters do. There the value is clamped and stored, the visuals follow, and listeners are
 * told last, so they already see the new state.
 */
#include "platform/ui/Slider.h"
#include "platform/render/RectTransformUtility.h"
#include <algorithm>
#include <cmath>

float Slider::clampValue(float v) const {
    // The bounds are sorted because minValue may lie above maxValue, and std::clamp needs them in
    // order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::nearbyint(v);
    return v;
}

// Clamped again on reading, since the range is public and may have changed: a stored 0 reads as 5
// once minValue is 5.
float Slider::value() const {
    return clampValue(value_);
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A swapped one works: from 10 to 0, the value 2.5 gives
    // (2.5 - 10) / -10 = 0.75.
    if (maxValue == minValue) return 0;
    return Mathf::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n) {
    setValue(Mathf::Lerp(minValue, maxValue, Mathf::Clamp01(n)));
}

void Slider::set(float v, bool notify) {
    float nv = clampValue(v);
    // Compared after clamping and rounding: with whole numbers, moving from 3 to 3.2 raises
    // nothing.
    bool changed = nv != value_;
    value_ = nv;
    updateVisuals();
    if (changed && notify) onValueChanged.Invoke(nv);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    updateVisuals();
}

void Slider::updateVisuals() {
    float n = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    if (GameObject* f = fillRect.get()) {
        auto& r = f->transform().rect();
        float& lo = vertical ? r.anchorMin.y : r.anchorMin.x;
        float& hi = vertical ? r.anchorMax.y : r.anchorMax.x;
        // Only the anchors along the slider's axis are written. At n = 0.25 the fill spans
        // 0..0.25, or 0.75..1 when reversed.
        lo = reverse ? 1 - n : 0;
        hi = reverse ? 1 : n;
    }
    if (GameObject* h = handleRect.get()) {
        auto& r = h->transform().rect();
        float at = reverse ? 1 - n : n;
        (vertical ? r.anchorMin.y : r.anchorMin.x) = at;
        (vertical ? r.anchorMax.y : r.anchorMax.x) = at;
    }
}

void Slider::setFromPointer(Vector2 screen) {
    // The track is the parent of the fill (or of the handle), as the controls are usually built.
    const Transform* track = &transform();
    if (GameObject* f = fillRect.get(); f && f->parent())
        track = &f->parent()->transform();
    else if (GameObject* h = handleRect.get(); h && h->parent())
        track = &h->parent()->transform();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *track, screen, RectTransformUtility::cameraFor(*track), local))
        return;
    Rect r = track->localRect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    float size = vertical ? r.height : r.width;
    if (size <= 0) return;
    // The rectangle's origin need not be 0: with x = -100 and width 200, a local x of 50 gives
    // 0.75, or 0.25 when reversed. Points beyond the ends are clamped by setNormalizedValue.
    float t = vertical ? (local.y - r.y) / size : (local.x - r.x) / size;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // Asked again because the base method returns silently when the control is locked.
    if (IsInteractable()) setFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnBeginDrag(PointerEventData& e) {
    if (IsInteractable()) setFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) setFromPointer(e.position);
}

void Slider::OnEndDrag(PointerEventData&) {}
