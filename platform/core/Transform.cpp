#include "platform/core/Transform.h"
#include "platform/core/GameObject.h"

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

namespace {
bool isIdentity(const Quaternion& q) {
    return q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0;
}
} // namespace

RectTransform& Transform::rect() {
    if (!rect_) makeRect();
    return *rect_;
}

const RectTransform& Transform::rect() const {
    static const RectTransform none{};
    return rect_ ? *rect_ : none;
}

void Transform::makeRect() {
    if (!rect_) rect_ = std::make_unique<RectTransform>();
}

Vector2 Transform::rectSize() const {
    if (rootSize_.x != 0 || rootSize_.y != 0) return rootSize_;
    const Transform* p = parent();
    if (rect_ && p && p->isRect()) return rect_->size(p->rectSize());
    return rect_ ? rect_->sizeDelta : Vector2{};
}

Rect Transform::localRect() const {
    Vector2 s = rectSize();
    Vector2 pv = rect_ ? rect_->pivot : Vector2{0.5f, 0.5f};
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
    Vector2 base = rect_->pivotInParent(pr.min(), {pr.width, pr.height}) - rect_->anchoredPosition;
    rect_->anchoredPosition = p.xy() - base;
    localPosition_.z = p.z;
}

// Rotation and scale alone, by the same steps as world() takes for them: a UI position up the chain
// costs a walk over the rectangles, which these do not need.
Quaternion Transform::rotation() const {
    const Transform* p = parent();
    if (!p) return localRotation_;
    Quaternion pr = p->rotation();
    return isIdentity(pr) ? localRotation_ : (isIdentity(localRotation_) ? pr : pr * localRotation_);
}

void Transform::setRotation(Quaternion q) {
    const Transform* p = parent();
    localRotation_ = p ? p->rotation().inverse() * q : q;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

namespace {
// A local point placed in the world by a parent's world placement, and back. Kept inline: the walk in
// world() runs for every placement asked for.
[[gnu::always_inline]] inline Vector3 toWorld(const Vector3& pp, const Quaternion& pr, const Vector3& ps,
                                              Vector3 local) {
    Vector3 off = Vector3::Scale(ps, local);
    return pp + (isIdentity(pr) ? off : pr * off);
}

Vector3 toLocal(const Vector3& p, const Quaternion& r, const Vector3& sc, Vector3 w) {
    Vector3 d = w - p;
    if (!isIdentity(r)) d = r.inverse() * d;
    return {sc.x != 0 ? d.x / sc.x : 0, sc.y != 0 ? d.y / sc.y : 0, sc.z != 0 ? d.z / sc.z : 0};
}
} // namespace

// The world placement in one walk down from the root; most objects are not rotated, so the rotation
// arithmetic is skipped where it would change nothing.
void Transform::world(Vector3& pos, Quaternion& rot, Vector3& scale) const {
    const Transform* p = parent();
    if (!p) {
        pos = localPosition();
        rot = localRotation_;
        scale = localScale_;
        return;
    }
    Vector3 pp, ps;
    Quaternion pr;
    p->world(pp, pr, ps);
    pos = toWorld(pp, pr, ps, localPosition());
    rot = isIdentity(pr) ? localRotation_ : (isIdentity(localRotation_) ? pr : pr * localRotation_);
    scale = Vector3::Scale(ps, localScale_);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p, sc;
    Quaternion r;
    world(p, r, sc);
    Vector3 off = Vector3::Scale(sc, local);
    return p + (isIdentity(r) ? off : r * off);
}

Vector3 Transform::InverseTransformPoint(Vector3 w) const {
    Vector3 p, sc;
    Quaternion r;
    world(p, r, sc);
    return toLocal(p, r, sc, w);
}

Vector3 Transform::InverseTransformPointAtOwnDepth(Vector2 w) const {
    Vector3 p, sc;
    Quaternion r;
    world(p, r, sc);
    return toLocal(p, r, sc, {w.x, w.y, p.z});
}

Vector3 Transform::position() const {
    Vector3 p, sc;
    Quaternion r;
    world(p, r, sc);
    return p;
}

void Transform::setPosition(Vector3 w) {
    const Transform* p = parent();
    setLocalPosition(p ? p->InverseTransformPoint(w) : w);
}

Vector3 Transform::setPositionXY(float x, float y) {
    const Transform* p = parent();
    if (!p) {
        Vector3 w = localPosition();
        w.x = x;
        w.y = y;
        setLocalPosition(w);
        return localPosition();
    }
    // The parent does not move with its child: its placement serves all three steps.
    Vector3 pp, ps;
    Quaternion pr;
    p->world(pp, pr, ps);
    Vector3 w = toWorld(pp, pr, ps, localPosition());
    w.x = x;
    w.y = y;
    setLocalPosition(toLocal(pp, pr, ps, w));
    return toWorld(pp, pr, ps, localPosition());
}
