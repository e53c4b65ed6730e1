#pragma once
#include "platform/core/Math.h"
#include "platform/core/RectTransform.h"
#include <cstdint>
#include <memory>

class GameObject;

// Placement of a scene object relative to its parent. Objects with a UI rectangle keep their placement in
// the rectangle's anchored position; their local position is derived from it and from the parent's rect.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    // While one lives, nothing in the scene moves (a raycast, the building of the drawing lists): world
    // placements worked out meanwhile are kept and shared by everything below them, instead of each
    // asking walking up from the root again. Opening one forgets what an earlier one kept, and so does
    // any change of a placement.
    class StillScope {
    public:
        StillScope() {
            if (stillDepth_++ == 0) moved();
        }
        ~StillScope() { --stillDepth_; }
        StillScope(const StillScope&) = delete;
        StillScope& operator=(const StillScope&) = delete;
    };

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    // Something that writes parts of this placement lazily (a sleeping animator) and must bring them up to
    // date before they are read or written by anyone else.
    struct Writer {
        virtual void bringUpToDate() = 0;

    protected:
        ~Writer() = default;
    };
    enum Part : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kAll = 7 };
    // One writer per part (a moving body or a tween the position, an animator its turn): `w` takes the
    // given parts; releasing lets go of every part it holds.
    void setLazyWriter(Writer* w, uint8_t parts) {
        for (int i = 0; i < 3; ++i)
            if (parts & (1 << i)) lazy_[i] = w;
        updateLazyParts();
    }
    void releaseLazyWriter(const Writer* w) {
        for (auto& l : lazy_)
            if (l == w) l = nullptr;
        updateLazyParts();
    }
    bool hasLazyWriter() const { return lazyParts_ != 0; }
    // A writer of any of the parts, if one holds them.
    Writer* lazyWriter(uint8_t parts = kAll) const {
        for (int i = 0; i < 3; ++i)
            if ((parts & (1 << i)) && lazy_[i]) return lazy_[i];
        return nullptr;
    }

    Vector3 localPosition() const;
    void setLocalPosition(Vector3 p);
    // One coordinate (0 x, 1 y, 2 z) of the local position set to v, the others kept: the same as reading
    // the local position and writing it back changed, with the parent's rectangle looked at once.
    void setLocalPositionAxis(int axis, float v);
    Vector3 position() const;
    void setPosition(Vector3 p);
    // Moves the world position to (x, y), keeping its z, and returns the world position it then has.
    Vector3 setPositionXY(float x, float y);

    Quaternion localRotation() const {
        need(kRotation);
        return localRotation_;
    }
    void setLocalRotation(Quaternion q) {
        need(kRotation);
        changed();
        localRotation_ = q;
    }
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation().eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::Euler(e)); }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }

    Vector3 localScale() const {
        need(kScale);
        return localScale_;
    }
    void setLocalScale(Vector3 s) {
        need(kScale);
        changed();
        localScale_ = s;
    }
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // InverseTransformPoint of (x, y) at this transform's own world depth, walking up the parents once
    // (the UI hit test asks it for every element under a finger); with `ownRect`, also localRect().
    Vector3 InverseTransformPointAtOwnDepth(Vector2 world, Rect* ownRect = nullptr) const;

    // UI rectangle, present on objects made as UI objects.
    bool isRect() const { return rect_ != nullptr; }
    RectTransform& rect();
    const RectTransform& rect() const;
    void makeRect();
    Vector2 anchoredPosition() const {
        need(kPosition);
        return rect().anchoredPosition;
    }
    void setAnchoredPosition(Vector2 p) { rect().anchoredPosition = p; }
    // The rectangle in this object's local space: lower-left corner and size.
    Rect localRect() const;
    // The size of this object's rectangle (the canvas for a root UI object).
    Vector2 rectSize() const;

    Vector2 parentRectSizeOverride() const { return rootSize_; }
    void setParentRectSizeOverride(Vector2 size) {
        need(kAll);
        changed();
        rootSize_ = size;
    }

    // Bumped by every write of this object's own placement (its parents' moves and its re-parenting
    // leave it, and so does a lazy writer until it writes): a cache of what follows from the local
    // placement of an object without a parent holds while this stays the same.
    uint32_t changes() const { return changes_; }

private:
    friend class GameObject; // re-parenting moves things too
    static void moved() { ++stamp_; }
    void changed() {
        moved();
        ++changes_;
    }
    // Lets a lazy writer of the given parts catch up first.
    void need(uint8_t parts) const {
        if (lazyParts_ & parts) [[unlikely]]
            bringUpToDate(parts);
    }
    void bringUpToDate(uint8_t parts) const {
        for (int i = 0; i < 3; ++i)
            if ((parts & (1 << i)) && lazy_[i]) lazy_[i]->bringUpToDate();
    }
    void updateLazyParts() {
        lazyParts_ =
            uint8_t((lazy_[0] ? kPosition : 0) | (lazy_[1] ? kRotation : 0) | (lazy_[2] ? kScale : 0));
    }
    Rect parentLocalRect() const;
    Vector2 rectSizeUnder(const Transform* parent, Vector2 parentSize) const;
    Vector3 localPositionUnder(const Transform* parent, Vector2 parentSize) const;
    // With `size`, also this rectangle's size, worked out on the way.
    // `own`: the parts of this placement the caller needs (those of the parents are all needed).
    void world(Vector3& pos, Quaternion& rot, Vector3& scale, Vector2* size = nullptr,
               uint8_t own = kAll) const;
    void rectWorld(Vector3& pos, Quaternion& rot, Vector3& scale, Vector2* size, uint8_t own) const;

    GameObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    std::unique_ptr<RectTransform> rect_;
    Vector2 rootSize_{0, 0}; // a canvas sets the size of its own rectangle here
    Writer* lazy_[3] = {};   // of the position, rotation and scale
    uint8_t lazyParts_ = 0;
    uint32_t changes_ = 0;

    static inline int stillDepth_ = 0;
    static inline uint64_t stamp_ = 1; // bumped by every change of a placement
    // The world placement and rectangle size kept while a StillScope lives (valid when its stamp is the
    // current one).
    struct Kept {
        uint64_t stamp = 0;
        Vector3 pos;
        Quaternion rot;
        Vector3 scale;
        Vector2 size;
    };
    mutable Kept kept_;
    const Kept& keptWorld(uint8_t own = kAll) const;
};
