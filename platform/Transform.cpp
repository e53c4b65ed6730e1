/*
 * Derives world position, rotation, scale and rectangle size by recursing up the parents at each
 * call, so a change to a parent shows at the next read. With a RectTransform, local x and y come
 * from the layout within the parent's rectangle; without one, or with a nonzero rootSize_, the
 * stored localPosition_ is used.
 */
#include "platform/Transform.h"
#include "platform/GameObject.h"

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

RectTransform& Transform::rect() {
    if (!rect_) makeRect();
    return *rect_;
}

const RectTransform& Transform::rect() const {
    // A read through a const Transform creates no rect; those without one share this default.
    static const RectTransform none{};
    return rect_ ? *rect_ : none;
}

void Transform::makeRect() {
    if (!rect_) rect_ = std::make_unique<RectTransform>();
}

Vector2 Transform::rectSize() const {
    // A nonzero rootSize_ overrides the layout. Further down, a rect whose parent has none takes
    // sizeDelta as its whole size.
    if (rootSize_.x != 0 || rootSize_.y != 0) return rootSize_;
    const Transform* p = parent();
    if (rect_ && p && p->isRect()) return rect_->size(p->rectSize());
    return rect_ ? rect_->sizeDelta : Vector2{};
}

Rect Transform::localRect() const {
    Vector2 s = rectSize();
    Vector2 pv = rect_ ? rect_->pivot : Vector2{0.5f, 0.5f};
    // Measured from the pivot: a 200 × 100 rect with pivot (0.5, 0.5) starts at (-100, -50).
    return {-pv.x * s.x, -pv.y * s.y, s.x, s.y};
}

Rect Transform::parentLocalRect() const {
    const Transform* p = parent();
    if (p && p->isRect()) return p->localRect();
    return {};
}

Vector3 Transform::localPosition() const {
    if (!rect_ || rootSize_.x != 0 || rootSize_.y != 0) return localPosition_;
    Rect pr = parentLocalRect();
    Vector2 p = rect_->pivotInParent(pr.min(), {pr.width, pr.height});
    return {p.x, p.y, localPosition_.z};
}

void Transform::setLocalPosition(Vector3 p) {
    if (!rect_ || rootSize_.x != 0 || rootSize_.y != 0) {
        localPosition_ = p;
        return;
    }
    Rect pr = parentLocalRect();
    // Taking the current offset away leaves the point that offsets are measured from. If the pivot
    // is at 130 with an offset of 30, the base is 100, and moving to 150 stores 50.
    Vector2 base = rect_->pivotInParent(pr.min(), {pr.width, pr.height}) - rect_->anchoredPosition;
    rect_->anchoredPosition = p.xy() - base;
    localPosition_.z = p.z;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion q) {
    const Transform* p = parent();
    // Removes the parent's rotation first, so that rotation() gives q back.
    localRotation_ = p ? p->rotation().inverse() * q : q;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 v = rotation() * Vector3::Scale(lossyScale(), local);
    return position() + v;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 d = rotation().inverse() * (world - position());
    Vector3 s = lossyScale();
    // An axis scaled to zero cannot be undone, so it yields 0 instead of a division by zero.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition();
    return p->position() + p->rotation() * Vector3::Scale(p->lossyScale(), localPosition());
}

void Transform::setPosition(Vector3 w) {
    const Transform* p = parent();
    setLocalPosition(p ? p->InverseTransformPoint(w) : w);
}
