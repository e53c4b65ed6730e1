/*
 * Moves a content rectangle behind a view by finger, wheel or code, and keeps it within the view's
 * edges as movementType asks. The drag handlers place the content from where the drag began, while
 * LateUpdate measures its speed and, once the finger is up, lets it glide or spring back. The
 * handlers, the normalized setters and LateUpdate all move the content through setContentPosition,
 * which holds locked axes still and tells the listeners. Bounds are compared in the view's local
 * space, and offsetOutOfBounds gives the correction that brings the content back.
 */
#include "platform/ui/ScrollRect.h"
#include "platform/core/Time.h"
#include "platform/render/RectTransformUtility.h"
#include <algorithm>
#include <cmath>

namespace {
// A damped spring step: returns the new position and updates velocity for the next call. The
// divisor approximates exp(x), so a long frame slows the motion instead of making it blow up.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Stops at the target rather than passing it: going from 0 to 10, a step to 10.5 returns 10
    // with no speed left.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}
} // namespace

GameObject* ScrollRect::viewObject() const {
    GameObject* v = viewport.get();
    return v ? v : &gameObject();
}

Rect ScrollRect::viewRect() const {
    return viewObject()->transform().localRect();
}

// The corners are turned into the view's space and boxed, so a scaled or rotated content still
// gives an upright rectangle. Without content the result is an empty rectangle.
Rect ScrollRect::contentRectInView() const {
    GameObject* c = content.get();
    if (!c) return {};
    Transform::StillScope still; // four corners of one rectangle into another: each placed once
    const Transform& view = viewObject()->transform();
    Vector3 corners[4];
    RectTransformUtility::GetWorldCorners(c->transform(), corners);
    Vector2 lo = view.InverseTransformPoint(corners[0]).xy(), hi = lo;
    for (int i = 1; i < 4; ++i) {
        Vector2 p = view.InverseTransformPoint(corners[i]).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Rect r{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    Rect v = viewRect();
    // Widening by the pivot keeps the content's own place: 200 high in a view of 500 with pivot y
    // 1, it grows 300 downwards and its top stays put.
    Vector2 pivot = c->transform().rect().pivot;
    if (r.width < v.width) {
        r.x -= (v.width - r.width) * pivot.x;
        r.width = v.width;
    }
    if (r.height < v.height) {
        r.y -= (v.height - r.height) * pivot.y;
        r.height = v.height;
    }
    return r;
}

// The correction needed if the content were first moved by delta. With a view from 0 to 100 and
// content from -20 to 180, a delta of 30 puts the left edge at 10, so the answer is -10. Content
// is never counted smaller than the view, so one correction per axis is enough.
Vector2 ScrollRect::offsetOutOfBounds(Vector2 delta) const {
    Vector2 off{};
    if (movementType == MovementType::Unrestricted || !content) return off;
    Rect v = viewRect();
    Rect c = contentRectInView();
    Vector2 lo = c.min() + delta, hi = c.max() + delta;
    if (horizontal) {
        if (lo.x > v.x)
            off.x = v.x - lo.x;
        else if (hi.x < v.x + v.width)
            off.x = v.x + v.width - hi.x;
    }
    if (vertical) {
        if (hi.y < v.y + v.height)
            off.y = v.y + v.height - hi.y;
        else if (lo.y > v.y)
            off.y = v.y - lo.y;
    }
    return off;
}

// Turns a distance past the edge into a shorter one that approaches viewSize but never reaches it:
// 100 in a view of 500 becomes about 50. The sign is kept.
float ScrollRect::rubber(float over, float viewSize) {
    if (viewSize <= 0) return over;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::setContentPosition(Vector2 p) {
    GameObject* c = content.get();
    if (!c) return;
    Vector2 now = c->transform().anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p == now) return;
    c->transform().setAnchoredPosition(p);
    // Working the position out costs a walk over both rectangles: only when someone listens.
    if (onValueChanged.listenerCount() > 0) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    GameObject* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    const Transform& view = viewObject()->transform();
    Vector2 local;
    // From where the finger went down, so the content stays under the finger once the drag is recognised.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            view, e.pressPosition, RectTransformUtility::cameraFor(view), local))
        return;
    // Set only once the start point is known; otherwise OnDrag would measure from an old one.
    dragging_ = true;
    dragStartPointer_ = local;
    dragStartContent_ = c->transform().anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    GameObject* c = content.get();
    if (!dragging_ || !c) return;
    const Transform& view = viewObject()->transform();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            view, e.position, RectTransformUtility::cameraFor(view), local))
        return;
    Vector2 pos = dragStartContent_ + (local - dragStartPointer_);
    Vector2 now = c->transform().anchoredPosition();
    if (!horizontal) pos.x = now.x;
    if (!vertical) pos.y = now.y;
    // Past the ends the content follows the finger less and less (elastic) or not at all (clamped).
    Vector2 off = offsetOutOfBounds(pos - now);
    // This puts the content exactly at the edge; elastic then gives part of the overshoot back.
    // With off.x at -100 and a view of 500, the content ends about 50 past the edge.
    pos += off;
    if (movementType == MovementType::Elastic) {
        Rect v = viewRect();
        if (off.x != 0) pos.x -= rubber(off.x, v.width);
        if (off.y != 0) pos.y -= rubber(off.y, v.height);
    }
    setContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    GameObject* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    // Wheel away from the user moves the content down, showing what is above. A view that scrolls
    // only sideways uses the wheel for x.
    Vector2 d{0, -e.scrollDelta};
    if (!vertical && horizontal) d = {e.scrollDelta, 0};
    Vector2 now = c->transform().anchoredPosition();
    Vector2 pos = now + d * scrollSensitivity;
    if (movementType == MovementType::Clamped) pos += offsetOutOfBounds(pos - now);
    velocity_ = {};
    setContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    GameObject* c = content.get();
    if (!c) return;
    // Unscaled time keeps the scrolling alive when game time is slowed or stopped. A zero step is
    // skipped because the speed below divides by it.
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    Vector2 pos = c->transform().anchoredPosition();
    Vector2 off = offsetOutOfBounds();
    if (!dragging_ && (off != Vector2{} || velocity_ != Vector2{})) {
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float o = axis == 0 ? off.x : off.y;
            if (movementType == MovementType::Elastic && o != 0) {
                p = smoothDamp(p, p + o, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: a rate of 0.1 leaves a
                // tenth of the speed after one second, however many frames that took.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 now = c->transform().anchoredPosition();
            pos += offsetOutOfBounds(pos - now);
        }
        setContentPosition(pos);
        // Read back, since a locked axis or a listener may have left the content elsewhere.
        pos = c->transform().anchoredPosition();
    }
    if (dragging_ && inertia && havePrev_) {
        Vector2 v = (pos - prevPosition_) / dt;
        // Blending evens out jerky finger moves: a frame of 0.02 s counts for a fifth, one of 0.1
        // s or more replaces the old speed. The result drives the glide after release.
        velocity_ = Vector2::Lerp(velocity_, v, std::min(1.0f, dt * 10));
    }
    prevPosition_ = pos;
    havePrev_ = true;
}

// 0 is the left or bottom end, 1 the right or top. A view at 0, 100 high, over content 300 high
// starting at -50 gives 50 / 200 = 0.25. An axis with nothing to scroll gives 0.
Vector2 ScrollRect::normalizedPosition() const {
    Rect v = viewRect();
    Rect c = contentRectInView();
    Vector2 n{0, 0};
    if (c.width > v.width) n.x = (v.x - c.x) / (c.width - v.width);
    if (c.height > v.height) n.y = (v.y - c.y) / (c.height - v.height);
    return n;
}

void ScrollRect::setNormalizedPosition(Vector2 p) {
    setHorizontalNormalizedPosition(p.x);
    setVerticalNormalizedPosition(p.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float x) {
    GameObject* c = content.get();
    if (!c) return;
    Rect v = viewRect(), r = contentRectInView();
    float range = r.width - v.width;
    // The reverse of normalizedPosition: 0.25 of a range of 200 puts the content's left edge 50
    // before the view's.
    float wantMin = v.x - x * range;
    Vector2 a = c->transform().anchoredPosition();
    bool h = horizontal;
    horizontal = true;
    setContentPosition({a.x + (wantMin - r.x), a.y});
    horizontal = h;
}

void ScrollRect::setVerticalNormalizedPosition(float y) {
    GameObject* c = content.get();
    if (!c) return;
    Rect v = viewRect(), r = contentRectInView();
    float range = r.height - v.height;
    float wantMin = v.y - y * range;
    Vector2 a = c->transform().anchoredPosition();
    bool vv = vertical;
    // Unlocked for this one call, because setContentPosition would otherwise ignore y when the
    // user may not scroll that way.
    vertical = true;
    setContentPosition({a.x, a.y + (wantMin - r.y)});
    vertical = vv;
}
