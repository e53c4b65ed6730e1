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

// Handed out for writing: whatever is written next may move things.
RectTransform& Transform::rect() {
    need(kPosition);
    changed();
    if (!rect_) makeRect();
    return *rect_;
}

const RectTransform& Transform::rect() const {
    static const RectTransform none{};
    need(kPosition);
    return rect_ ? *rect_ : none;
}

void Transform::makeRect() {
    need(kAll);
    changed();
    if (!rect_) rect_ = std::make_unique<RectTransform>();
}

Vector2 Transform::rectSize() const {
    if (rootSize_.x != 0 || rootSize_.y != 0) return rootSize_;
    const Transform* p = parent();
    if (rect_ && p && p->isRect()) return rect_->size(p->rectSize());
    return rect_ ? rect_->sizeDelta : Vector2{};
}

[[gnu::always_inline]] inline Vector2 Transform::rectSizeUnder(const Transform* p, Vector2 parentSize) const {
    if (rootSize_.x != 0 || rootSize_.y != 0) return rootSize_;
    if (rect_ && p && p->isRect()) return rect_->size(parentSize);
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
    need(kPosition);
    if (!rect_ || rootSize_.x != 0 || rootSize_.y != 0) return localPosition_;
    Rect pr = parentLocalRect();
    Vector2 p = rect_->pivotInParent(pr.min(), {pr.width, pr.height});
    return {p.x, p.y, localPosition_.z};
}

// localPosition() and localRect() with the parent's rectangle size already known: the same sums.
[[gnu::always_inline]] inline Vector3 Transform::localPositionUnder(const Transform* p,
                                                                    Vector2 parentSize) const {
    if (!rect_ || rootSize_.x != 0 || rootSize_.y != 0) return localPosition_;
    Rect pr{};
    if (p && p->isRect()) {
        const Vector2 pv = p->rect_ ? p->rect_->pivot : Vector2{0.5f, 0.5f};
        pr = {-pv.x * parentSize.x, -pv.y * parentSize.y, parentSize.x, parentSize.y};
    }
    Vector2 q = rect_->pivotInParent(pr.min(), {pr.width, pr.height});
    return {q.x, q.y, localPosition_.z};
}

void Transform::setLocalPosition(Vector3 p) {
    need(kPosition);
    changed();
    if (!rect_ || rootSize_.x != 0 || rootSize_.y != 0) {
        localPosition_ = p;
        return;
    }
    Rect pr = parentLocalRect();
    Vector2 base = rect_->pivotInParent(pr.min(), {pr.width, pr.height}) - rect_->anchoredPosition;
    rect_->anchoredPosition = p.xy() - base;
    localPosition_.z = p.z;
}

void Transform::setLocalPositionAxis(int axis, float v) {
    need(kPosition);
    changed();
    if (!rect_ || rootSize_.x != 0 || rootSize_.y != 0) {
        (&localPosition_.x)[axis] = v;
        return;
    }
    // localPosition() and setLocalPosition() worked out from the same corner of the parent's rectangle
    // (the anchored position goes through the same sums even when z alone changes).
    const Rect pr = parentLocalRect();
    const Vector2 q = rect_->pivotInParent(pr.min(), {pr.width, pr.height});
    Vector2 p = q;
    if (axis < 2) (axis == 0 ? p.x : p.y) = v;
    const Vector2 base = q - rect_->anchoredPosition;
    rect_->anchoredPosition = p - base;
    if (axis == 2) localPosition_.z = v;
}

// Rotation and scale alone, by the same steps as world() takes for them: a UI position up the chain
// costs a walk over the rectangles, which these do not need.
Quaternion Transform::rotation() const {
    need(kRotation);
    const Transform* p = parent();
    if (!p) return localRotation_;
    Quaternion pr = p->rotation();
    return isIdentity(pr) ? localRotation_ : (isIdentity(localRotation_) ? pr : pr * localRotation_);
}

void Transform::setRotation(Quaternion q) {
    need(kRotation);
    changed();
    const Transform* p = parent();
    localRotation_ = p ? p->rotation().inverse() * q : q;
}

Vector3 Transform::lossyScale() const {
    need(kScale);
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
void Transform::world(Vector3& pos, Quaternion& rot, Vector3& scale, Vector2* size, uint8_t own) const {
    if (stillDepth_ > 0) {
        const Kept& k = keptWorld(own);
        pos = k.pos;
        rot = k.rot;
        scale = k.scale;
        if (size) *size = k.size;
        return;
    }
    if (rect_) return rectWorld(pos, rot, scale, size, own);
    need(own);
    const Transform* p = parent();
    if (size) *size = rectSize();
    if (!p) {
        pos = localPosition_;
        rot = localRotation_;
        scale = localScale_;
        return;
    }
    Vector3 pp, ps;
    Quaternion pr;
    p->world(pp, pr, ps);
    pos = toWorld(pp, pr, ps, localPosition_);
    rot = isIdentity(pr) ? localRotation_ : (isIdentity(localRotation_) ? pr : pr * localRotation_);
    scale = Vector3::Scale(ps, localScale_);
}

// A UI object's local position depends on its parent's rectangle, whose size depends on the
// grandparent's and so on up the UI objects: the sizes are carried down the walk rather than asked for
// again at every step. The same sums as localPosition() and rectSize() make.
void Transform::rectWorld(Vector3& pos, Quaternion& rot, Vector3& scale, Vector2* size, uint8_t own) const {
    constexpr int kChain = 48;
    const Transform* chain[kChain];
    int n = 0;
    const Transform* above = this;
    while (above && above->rect_ && n < kChain) {
        above->need(n == 0 ? own : uint8_t(kAll));
        chain[n++] = above;
        above = above->parent();
    }
    Vector2 s;
    int i = n - 1;
    if (above) {
        above->world(pos, rot, scale, &s);
    } else {
        const Transform* top = chain[i--];
        pos = top->localPosition();
        rot = top->localRotation_;
        scale = top->localScale_;
        s = top->rectSize();
    }
    for (; i >= 0; --i) {
        const Transform* t = chain[i];
        const Transform* p = i == n - 1 ? above : chain[i + 1];
        pos = toWorld(pos, rot, scale, t->localPositionUnder(p, s));
        rot = isIdentity(rot) ? t->localRotation_
                              : (isIdentity(t->localRotation_) ? rot : rot * t->localRotation_);
        scale = Vector3::Scale(scale, t->localScale_);
        s = t->rectSizeUnder(p, s);
    }
    if (size) *size = s;
}

// Inside a StillScope: the parent's placement is asked for (and kept) first, then this one is made from
// it by the same sums as the walks above.
const Transform::Kept& Transform::keptWorld(uint8_t own) const {
    need(own); // before the stamp: a catch-up moves things
    if (kept_.stamp == stamp_) return kept_;
    if (const Transform* p = parent()) {
        const Kept& pk = p->keptWorld();
        kept_.pos = toWorld(pk.pos, pk.rot, pk.scale, localPositionUnder(p, pk.size));
        kept_.rot = isIdentity(pk.rot) ? localRotation_
                                       : (isIdentity(localRotation_) ? pk.rot : pk.rot * localRotation_);
        kept_.scale = Vector3::Scale(pk.scale, localScale_);
        kept_.size = rectSizeUnder(p, pk.size);
    } else {
        kept_.pos = localPosition();
        kept_.rot = localRotation_;
        kept_.scale = localScale_;
        kept_.size = rectSize();
    }
    kept_.stamp = stamp_;
    return kept_;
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

Vector3 Transform::InverseTransformPointAtOwnDepth(Vector2 w, Rect* ownRect) const {
    if (stillDepth_ > 0) { // the hit test asks this of every element under a finger: straight from the kept
        const Kept& k = keptWorld();
        if (ownRect) {
            const Vector2 pv = rect_ ? rect_->pivot : Vector2{0.5f, 0.5f};
            *ownRect = {-pv.x * k.size.x, -pv.y * k.size.y, k.size.x, k.size.y};
        }
        return toLocal(k.pos, k.rot, k.scale, {w.x, w.y, k.pos.z});
    }
    Vector3 p, sc;
    Quaternion r;
    Vector2 s;
    world(p, r, sc, &s);
    if (ownRect) {
        const Vector2 pv = rect_ ? rect_->pivot : Vector2{0.5f, 0.5f};
        *ownRect = {-pv.x * s.x, -pv.y * s.y, s.x, s.y}; // localRect(), from the size the walk found
    }
    return toLocal(p, r, sc, {w.x, w.y, p.z});
}

Vector3 Transform::position() const {
    Vector3 p, sc;
    Quaternion r;
    world(p, r, sc, nullptr, kPosition); // its own rotation and scale do not move it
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
