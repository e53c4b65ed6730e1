#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/render/Graphic.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include <algorithm>

AnimationClip& AnimationClip::addCurve(std::string path, AnimProperty p, std::vector<Key> keys,
                                       bool stepped) {
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    curves.push_back({std::move(path), p, std::move(keys), stepped});
    return *this;
}

AnimationClip& AnimationClip::addSprites(std::string path, std::vector<SpriteKey> keys) {
    std::sort(keys.begin(), keys.end(),
              [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
    sprites.push_back({std::move(path), std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::addEvent(float time, std::string function) {
    events.push_back({time, std::move(function)});
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return *this;
}

float AnimationClip::length() const {
    float l = 0;
    for (auto& c : curves)
        if (!c.keys.empty()) l = std::max(l, c.keys.back().time);
    for (auto& s : sprites)
        if (!s.keys.empty()) l = std::max(l, s.keys.back().time);
    for (auto& e : events)
        l = std::max(l, e.time);
    return l;
}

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

namespace {
GameObject* resolve(GameObject& root, const std::string& path) {
    return path.empty() ? &root : root.Find(path);
}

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
        if (o.activeSelf() != (v > 0.5f)) o.SetActive(v > 0.5f);
        break;
    }
}
} // namespace

void AnimationClip::sample(GameObject& root, float t) const {
    // Rotations are gathered per object so a clip that turns two axes sets them together.
    for (auto& c : curves) {
        GameObject* o = resolve(root, c.path);
        if (!o || c.keys.empty()) continue;
        setValue(*o, c.property, evaluate(c.keys, t, c.stepped || c.property == AnimProperty::Active));
    }
    for (auto& s : sprites) {
        GameObject* o = resolve(root, s.path);
        if (!o || s.keys.empty()) continue;
        const SpriteKey* k = &s.keys.front();
        for (auto& key : s.keys) { // sorted by time: the last one not after t
            if (key.time > t + 1e-6f) break;
            k = &key;
        }
        // Most frames keep the picture: leave the shared pointer alone then.
        if (auto* sr = o->GetComponent<SpriteRenderer>()) {
            if (sr->sprite != k->sprite) sr->sprite = k->sprite;
        } else if (auto* im = o->GetComponent<Image>()) {
            if (im->sprite != k->sprite) im->sprite = k->sprite;
        }
    }
}
