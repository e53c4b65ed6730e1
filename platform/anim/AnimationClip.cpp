/*
 * Stores a keyframe clip's tracks and writes their values at a given time onto an object tree. The
 * add calls sort their keys and drop the cached length, so both the search and the length can rely
 * on time order. Sampling goes through sampleFrom, which finds each track's object by path,
 * evaluates the track at t and writes the result to the transform, colour, active flag or picture.
 * The clip itself holds no playback position: that lives in the caller's cursor, which only
 * shortens the key search. Events are stored and counted in the length here, but sampling does not
 * fire them.
 */
#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Graphic.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include <algorithm>

AnimationClip& AnimationClip::addCurve(std::string path, AnimProperty p, std::vector<Key> keys,
                                       bool stepped) {
    // evaluate compares neighbouring keys and computeLength reads only the last one, so both need
    // time order.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    curves.push_back({std::move(path), p, std::move(keys), stepped});
    // This one flag guards both length_ and runsGameCode_, so clearing it makes both be worked out
    // again at the next question.
    lengthKnown_ = false;
    return *this;
}

AnimationClip& AnimationClip::addSprites(std::string path, std::vector<SpriteKey> keys) {
    std::sort(keys.begin(), keys.end(),
              [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
    sprites.push_back({std::move(path), std::move(keys)});
    lengthKnown_ = false;
    return *this;
}

AnimationClip& AnimationClip::addEvent(float time, std::string function) {
    events.push_back({time, std::move(function)});
    // The sort is stable so that events at the same time stay in the order they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    lengthKnown_ = false;
    return *this;
}

float AnimationClip::length() const {
    if (!lengthKnown_) {
        length_ = computeLength();
        runsGameCode_ = !events.empty() || std::any_of(curves.begin(), curves.end(), [](const Curve& c) {
            return c.property == AnimProperty::Active;
        });
        lengthKnown_ = true;
    }
    return length_;
}

bool AnimationClip::runsGameCode() const {
    // Called for its side effect: it fills runsGameCode_ when the cache is stale.
    length();
    return runsGameCode_;
}

// The latest time among keys and events, never below 0. With the last key at 1.0 and an event at
// 1.5 the length is 1.5.
float AnimationClip::computeLength() const {
    float l = 0;
    for (auto& c : curves)
        if (!c.keys.empty()) l = std::max(l, c.keys.back().time);
    for (auto& s : sprites)
        if (!s.keys.empty()) l = std::max(l, s.keys.back().time);
    for (auto& e : events)
        l = std::max(l, e.time);
    return l;
}

// Holds the first value before the first key and the last value after the last one. Keys (0, 0),
// (1, 10), (2, 30) at t = 1.5 give f = 0.5 and so 20, or 10 when stepped. A t exactly on a key
// gives that key's value, because the comparison is strict.
float AnimationClip::evaluate(const std::vector<Key>& keys, float t, bool stepped) {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            if (stepped) return keys[i - 1].value;
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return Mathf::Lerp(keys[i - 1].value, keys[i].value, f);
        }
    }
    return keys.back().value;
}

float AnimationClip::evaluate(const std::vector<Key>& keys, float t, bool stepped, uint32_t& cursor) {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    // The first key after t, as the search from the front finds it (keys are sorted): from the last one,
    // back while the one before is also after t, then on while this one is not.
    const size_t n = keys.size();
    // The cursor is the index of the key after t, so it starts at 1, and n means t is at or past
    // the last key. Clamping makes a stale or oversized value usable.
    size_t i = std::clamp<size_t>(cursor, 1, n);
    // Steps back when time has gone backwards, as when a loop wraps: with keys at 0, 1, 2, 3 and a
    // cursor of 3, t = 0.5 brings it to 1.
    while (i > 1 && t < keys[i - 1].time)
        --i;
    while (i < n && !(t < keys[i].time))
        ++i;
    cursor = static_cast<uint32_t>(i);
    if (i == n) return keys.back().value;
    if (stepped) return keys[i - 1].value;
    float span = keys[i].time - keys[i - 1].time;
    float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
    return Mathf::Lerp(keys[i - 1].value, keys[i].value, f);
}

namespace {
GameObject* resolve(GameObject& root, const std::string& path) {
    return path.empty() ? &root : root.Find(path);
}

// part runs from 0 (red) to 3 (alpha) and indexes from col.r, so it depends on the order of
// Color's members. The whole colour is read and set again to keep the other three parts. A sprite
// renderer is preferred to a graphic.
void setColorPart(GameObject& o, int part, float v) {
    auto apply = [&](auto* c) {
        Color col = c->color();
        (&col.r)[part] = v;
        c->setColor(col);
    };
    if (auto* sr = o.GetComponent<SpriteRenderer>())
        apply(sr);
    else if (auto* g = o.GetComponent<Graphic>())
        apply(g);
}

// Each case reads the full vector, replaces one axis and writes it back. The axis index is the
// distance from the group's first enumerator, ScaleZ minus ScaleX being 2, so the order in
// AnimProperty matters.
void setValue(GameObject& o, AnimProperty p, float v) {
    Transform& t = o.transform();
    switch (p) {
    case AnimProperty::PositionX:
    case AnimProperty::PositionY:
        if (t.isRect()) {
            Vector2 a = t.anchoredPosition();
            (p == AnimProperty::PositionX ? a.x : a.y) = v;
            t.setAnchoredPosition(a);
        } else {
            Vector3 l = t.localPosition();
            (p == AnimProperty::PositionX ? l.x : l.y) = v;
            t.setLocalPosition(l);
        }
        break;
    case AnimProperty::PositionZ: {
        Vector3 l = t.localPosition();
        l.z = v;
        t.setLocalPosition(l);
        break;
    }
    case AnimProperty::RotationX:
    case AnimProperty::RotationY:
    case AnimProperty::RotationZ: {
        Vector3 e = t.localEulerAngles();
        (&e.x)[static_cast<int>(p) - static_cast<int>(AnimProperty::RotationX)] = v;
        t.setLocalEulerAngles(e);
        break;
    }
    case AnimProperty::ScaleX:
    case AnimProperty::ScaleY:
    case AnimProperty::ScaleZ: {
        Vector3 s = t.localScale();
        (&s.x)[static_cast<int>(p) - static_cast<int>(AnimProperty::ScaleX)] = v;
        t.setLocalScale(s);
        break;
    }
    case AnimProperty::ColorR:
    case AnimProperty::ColorG:
    case AnimProperty::ColorB:
    case AnimProperty::ColorA:
        setColorPart(o, static_cast<int>(p) - static_cast<int>(AnimProperty::ColorR), v);
        break;
    case AnimProperty::Active:
        // Switching can run game code, so it happens only on a real change. A value of exactly 0.5
        // counts as off.
        if (o.activeSelf() != (v > 0.5f)) o.SetActive(v > 0.5f);
        break;
    }
}
} // namespace

void AnimationClip::sample(GameObject& root, float t) const {
    Cursor fresh;
    sample(root, t, fresh);
}

void AnimationClip::sample(GameObject& root, float t, Cursor& cursor) const {
    // A clip that switches objects on and off runs their calls in the middle, which may sample again with
    // the same cursor: such a clip searches from the start.
    if (runsGameCode()) {
        Cursor fresh;
        sampleFrom(root, t, fresh);
        return;
    }
    sampleFrom(root, t, cursor);
}

void AnimationClip::sampleFrom(GameObject& root, float t, Cursor& cursor) const {
    // Indices kept for another clip, or from before a track was added, do not match these tracks,
    // so they start over at 0.
    if (cursor.clip != this || cursor.curveKeys.size() != curves.size() ||
        cursor.spriteKeys.size() != sprites.size()) {
        cursor.clip = this;
        cursor.curveKeys.assign(curves.size(), 0);
        cursor.spriteKeys.assign(sprites.size(), 0);
    }
    // Rotations are gathered per object so a clip that turns two axes sets them together.
    for (size_t i = 0; i < curves.size(); ++i) {
        const Curve& c = curves[i];
        GameObject* o = resolve(root, c.path);
        // An empty track must leave the object alone: evaluate would return 0 for it, and that
        // would be written.
        if (!o || c.keys.empty()) continue;
        // Active is always stepped: blending from 0 at time 0 to 1 at time 1 would switch the
        // object on just past 0.5 instead of at 1.
        setValue(*o, c.property,
                 evaluate(c.keys, t, c.stepped || c.property == AnimProperty::Active, cursor.curveKeys[i]));
    }
    for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteTrack& s = sprites[i];
        GameObject* o = resolve(root, s.path);
        if (!o || s.keys.empty()) continue;
        // The last key not after t (keys are sorted by time), else the first: from where the last frame
        // stood, back while that key is after t, then on while the next one is not.
        size_t k = std::min<size_t>(cursor.spriteKeys[i], s.keys.size() - 1);
        // The small tolerance lets a key show when rounding leaves t a hair before it. Both loops
        // must use the same one to settle on the same key.
        while (k > 0 && s.keys[k].time > t + 1e-6f)
            --k;
        while (k + 1 < s.keys.size() && !(s.keys[k + 1].time > t + 1e-6f))
            ++k;
        cursor.spriteKeys[i] = static_cast<uint32_t>(k);
        const std::shared_ptr<Sprite>& sprite = s.keys[k].sprite;
        SpriteRenderer* sr;
        Image* im;
        if (o == &root) {
            // The player's own object: its picture components are looked up again only after the scene's
            // components changed.
            const uint64_t epoch = root.scene().componentEpoch();
            if (cursor.root != &root || cursor.componentEpoch != epoch) {
                cursor.root = &root;
                cursor.componentEpoch = epoch;
                cursor.rootRenderer = root.GetComponent<SpriteRenderer>();
                cursor.rootImage = cursor.rootRenderer ? nullptr : root.GetComponent<Image>();
            }
            sr = cursor.rootRenderer;
            im = cursor.rootImage;
        } else {
            sr = o->GetComponent<SpriteRenderer>();
            im = sr ? nullptr : o->GetComponent<Image>();
        }
        // Most frames keep the picture: leave the shared pointer alone then.
        if (sr) {
            if (sr->sprite != sprite) sr->sprite = sprite;
        } else if (im) {
            if (im->sprite != sprite) im->sprite = sprite;
        }
    }
}
