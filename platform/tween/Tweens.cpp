/*
 * Builds tweens for transforms, float callbacks and plain waits, each on a tween taken from the
 * current TweenManager, which must exist before any of these calls. A factory stores the end value
 * and two functions, then returns a handle; nothing moves yet. The manager runs `capture` once
 * when the tween starts, after its delay, so the start value is the one found then, and runs
 * `apply` for each placement with the eased and the linear progress. The lambdas capture nothing:
 * whatever they need travels in the tween's own fields.
 */
#include "platform/tween/Tweens.h"
#include "platform/core/Random.h"
#include <cmath>

namespace Tweens {
namespace detail {
// A negative duration counts as 0. Such a tween, with the default single loop, is placed at its
// end and finished by the first update that runs it.
Tween& make(const std::shared_ptr<LifeToken>& life, void* target, float duration) {
    Tween& t = TweenManager::current()->create(false);
    t.life = life;
    t.target = target;
    t.duration = duration < 0 ? 0 : duration;
    return t;
}
} // namespace detail

namespace {
// The cast is unchecked: use it only in functions of tweens made with a Transform as target, since
// `target` can also be null or another type.
Transform& tr(Tween& t) {
    return *static_cast<Transform*>(t.target);
}
// Reads both ends at each call, because the manager moves them between Incremental loops: 0 to 2
// becomes 2 to 4, and the motion carries on without a jump back.
Vector3 lerp3(const Tween& t, float e) {
    return {Mathf::Lerp(t.from[0], t.to[0], e), Mathf::Lerp(t.from[1], t.to[1], e),
            Mathf::Lerp(t.from[2], t.to[2], e)};
}
void set3(float* a, Vector3 v) {
    a[0] = v.x, a[1] = v.y, a[2] = v.z;
}

// `from` stays zero until `capture` fills it. A relative tween relies on this order: its start
// adds the captured `from` to the `to` stored here.
TweenHandle vec3(Transform& t, Vector3 to, float d, Tween::Capture cap, Tween::Apply ap) {
    Tween& tw = detail::make(t.gameObject().lifeToken(), &t, d);
    set3(tw.to, to);
    tw.capture = cap;
    tw.apply = ap;
    return TweenHandle(&tw);
}
// The single value sits in slot 0 whichever axis it is for; the functions passed in know the axis.
TweenHandle axis(Transform& t, float to, float d, Tween::Capture cap, Tween::Apply ap) {
    Tween& tw = detail::make(t.gameObject().lifeToken(), &t, d);
    tw.to[0] = to;
    tw.capture = cap;
    tw.apply = ap;
    return TweenHandle(&tw);
}
} // namespace

TweenHandle Move(Transform& t, Vector3 to, float d) {
    return vec3(
        t, to, d, [](Tween& w) { set3(w.from, tr(w).position()); },
        [](Tween& w, float e, float) { tr(w).setPosition(lerp3(w, e)); });
}
TweenHandle LocalMove(Transform& t, Vector3 to, float d) {
    TweenHandle h = vec3(
        t, to, d, [](Tween& w) { set3(w.from, tr(w).localPosition()); },
        [](Tween& w, float e, float) { tr(w).setLocalPosition(lerp3(w, e)); });
    // Lets the manager leave a frame's placement waiting on the transform until it is read or
    // written. The flag fits only tweens whose `apply` does nothing but write the local position.
    h.get()->placesLocally = true;
    return h;
}
namespace {
template <bool Local> Vector3 placeOf(Transform& x) {
    return Local ? x.localPosition() : x.position();
}
template <int Axis> float& coord(Vector3& v) {
    return Axis == 0 ? v.x : Axis == 1 ? v.y : v.z;
}

// One coordinate of the world (or local) position, the others left where they are each step.
template <int Axis, bool Local> TweenHandle moveAxis(Transform& t, float to, float d) {
    TweenHandle h = axis(
        t, to, d,
        [](Tween& w) {
            Vector3 p = placeOf<Local>(tr(w));
            w.from[0] = coord<Axis>(p);
        },
        [](Tween& w, float e, float) {
            if (Local) {
                tr(w).setLocalPositionAxis(Axis, Mathf::Lerp(w.from[0], w.to[0], e));
                return;
            }
            // The position is read again at each step, so tweens on the other axes, or other code
            // moving the target, keep their effect.
            Vector3 p = placeOf<Local>(tr(w));
            coord<Axis>(p) = Mathf::Lerp(w.from[0], w.to[0], e);
            tr(w).setPosition(p);
        });
    h.get()->placesLocally = Local;
    return h;
}
} // namespace

TweenHandle MoveX(Transform& t, float to, float d) {
    return moveAxis<0, false>(t, to, d);
}
TweenHandle MoveY(Transform& t, float to, float d) {
    return moveAxis<1, false>(t, to, d);
}
TweenHandle MoveZ(Transform& t, float to, float d) {
    return moveAxis<2, false>(t, to, d);
}
TweenHandle LocalMoveX(Transform& t, float to, float d) {
    return moveAxis<0, true>(t, to, d);
}
TweenHandle LocalMoveY(Transform& t, float to, float d) {
    return moveAxis<1, true>(t, to, d);
}
TweenHandle LocalMoveZ(Transform& t, float to, float d) {
    return moveAxis<2, true>(t, to, d);
}
TweenHandle AnchorPos(Transform& t, Vector2 to, float d) {
    return vec3(
        t, to, d,
        [](Tween& w) {
            Vector2 a = tr(w).anchoredPosition();
            w.from[0] = a.x, w.from[1] = a.y;
        },
        [](Tween& w, float e, float) {
            tr(w).setAnchoredPosition(
                {Mathf::Lerp(w.from[0], w.to[0], e), Mathf::Lerp(w.from[1], w.to[1], e)});
        });
}
namespace {
// One coordinate of the anchored UI position.
template <int Axis> TweenHandle anchorAxis(Transform& t, float to, float d) {
    return axis(
        t, to, d,
        [](Tween& w) {
            Vector2 a = tr(w).anchoredPosition();
            w.from[0] = Axis == 0 ? a.x : a.y;
        },
        [](Tween& w, float e, float) {
            // Read afresh so that an X and a Y tween can run on one target together, each keeping
            // the other's coordinate.
            Vector2 a = tr(w).anchoredPosition();
            (Axis == 0 ? a.x : a.y) = Mathf::Lerp(w.from[0], w.to[0], e);
            tr(w).setAnchoredPosition(a);
        });
}
} // namespace

TweenHandle AnchorPosX(Transform& t, float to, float d) {
    return anchorAxis<0>(t, to, d);
}
TweenHandle AnchorPosY(Transform& t, float to, float d) {
    return anchorAxis<1>(t, to, d);
}
TweenHandle Scale(Transform& t, Vector3 to, float d) {
    return vec3(
        t, to, d, [](Tween& w) { set3(w.from, tr(w).localScale()); },
        [](Tween& w, float e, float) { tr(w).setLocalScale(lerp3(w, e)); });
}
TweenHandle Scale(Transform& t, float to, float d) {
    return Scale(t, Vector3{to, to, to}, d);
}

// The ends are not wrapped to the shortest turn: a start read as 350 with an end of 10 turns back
// through 180.
TweenHandle Rotate(Transform& t, Vector3 euler, float d) {
    return vec3(
        t, euler, d, [](Tween& w) { set3(w.from, tr(w).eulerAngles()); },
        [](Tween& w, float e, float) { tr(w).setRotation(Quaternion::Euler(lerp3(w, e))); });
}
TweenHandle LocalRotate(Transform& t, Vector3 euler, float d) {
    return vec3(
        t, euler, d, [](Tween& w) { set3(w.from, tr(w).localEulerAngles()); },
        [](Tween& w, float e, float) { tr(w).setLocalRotation(Quaternion::Euler(lerp3(w, e))); });
}

namespace {
// Arcs on top of the eased straight path: each jump is a parabola of the given height.
Vector3 jumpAt(const Tween& w, float e, float linear) {
    // The path follows the eased progress but the arcs follow the linear one, so the jumps take
    // equal times under any ease. With two jumps, linear 0.25 gives phase 0.5 and the full height,
    // as 4 * 0.5 * 0.5 is 1; linear 0.5 gives phase 0, back on the path.
    Vector3 p = lerp3(w, e);
    // A count of zero or less still makes one jump.
    float jumps = std::max(w.extra[1], 1.0f);
    float phase = linear * jumps;
    phase -= std::floor(phase);
    if (linear >= 1.0f) phase = 0;
    p.y += w.extra[0] * 4.0f * phase * (1.0f - phase);
    return p;
}
} // namespace

TweenHandle Jump(Transform& t, Vector3 end, float power, int num, float d) {
    TweenHandle h = vec3(
        t, end, d, [](Tween& w) { set3(w.from, tr(w).position()); },
        [](Tween& w, float e, float l) { tr(w).setPosition(jumpAt(w, e, l)); });
    // Set after the tween is made, yet in time: `apply` first reads them when the manager places
    // the tween.
    h.get()->extra[0] = power;
    h.get()->extra[1] = static_cast<float>(num);
    return h;
}
TweenHandle LocalJump(Transform& t, Vector3 end, float power, int num, float d) {
    TweenHandle h = vec3(
        t, end, d, [](Tween& w) { set3(w.from, tr(w).localPosition()); },
        [](Tween& w, float e, float l) { tr(w).setLocalPosition(jumpAt(w, e, l)); });
    h.get()->extra[0] = power;
    h.get()->extra[1] = static_cast<float>(num);
    h.get()->placesLocally = true;
    return h;
}
TweenHandle AnchorJump(Transform& t, Vector2 end, float power, int num, float d) {
    // The arc needs three coordinates, so z is 0 at both ends and is dropped when the position is
    // written.
    TweenHandle h = vec3(
        t, {end.x, end.y, 0}, d,
        [](Tween& w) {
            Vector2 a = tr(w).anchoredPosition();
            set3(w.from, {a.x, a.y, 0});
        },
        [](Tween& w, float e, float l) {
            Vector3 p = jumpAt(w, e, l);
            tr(w).setAnchoredPosition({p.x, p.y});
        });
    h.get()->extra[0] = power;
    h.get()->extra[1] = static_cast<float>(num);
    return h;
}

TweenHandle ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                          bool fadeOut) {
    Tween& w = detail::make(t.gameObject().lifeToken(), &t, duration);
    w.ease = Ease::Linear;
    set3(w.extra, strength);
    w.extra[3] = fadeOut ? 1.0f : 0.0f;
    // Way points: directions that wander by up to `randomness` degrees, shrinking when fading out,
    // ending back on the start.
    int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    w.points.clear();
    // The path is drawn once, when the tween is made, so further loops repeat the same shake.
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        // With vibrato 10 over 0.5 seconds n is 5, and a fading shake scales its points by 1, 0.8,
        // 0.6, 0.4 and 0.2.
        float k = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        // The half turn sends each point to roughly the opposite side of the last; with randomness
        // 0 the target swings along one line.
        angle += 180.0f + Random::Range(-randomness, randomness);
        float rad = angle * kDeg2Rad;
        w.points.push_back({std::cos(rad) * strength.x * k, std::sin(rad) * strength.y * k, 0});
    }
    // Besides ending the shake at rest, this keeps the list from being empty, which the `segs - 1`
    // below depends on.
    w.points.push_back({0, 0, 0});
    // Offsets are added to this captured place, not to the current one, so they don't pile up from
    // frame to frame.
    w.capture = [](Tween& tw) { set3(tw.from, tr(tw).localPosition()); };
    // Only the linear progress is used, so changing the ease of a shake has no effect.
    w.apply = [](Tween& tw, float, float linear) {
        const size_t segs = tw.points.size();
        float f = linear * static_cast<float>(segs);
        // At linear 1 the product equals the number of points, one past the last index, hence the
        // limit. With 6 points, linear 0.25 gives f = 1.5: halfway from point 0 to point 1.
        size_t i = std::min(static_cast<size_t>(f), segs - 1);
        float local = f - static_cast<float>(i);
        // The first segment leaves from the start position itself, a zero offset.
        Vector3 a = i == 0 ? Vector3{} : tw.points[i - 1];
        Vector3 off = Vector3::Lerp(a, tw.points[i], local);
        if (linear >= 1.0f) off = {};
        tr(tw).setLocalPosition(Vector3{tw.from[0], tw.from[1], tw.from[2]} + off);
    };
    return TweenHandle(&w);
}

TweenHandle ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                          bool fadeOut) {
    return ShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float d,
               const Object* owner) {
    // Without an owner the life token is empty. The target is null either way, so the functions
    // below work through the stored callbacks alone.
    Tween& w = detail::make(owner ? owner->lifeToken() : std::shared_ptr<LifeToken>(), nullptr, d);
    w.floatGetter = std::move(get);
    w.floatSetter = std::move(set);
    w.to[0] = to;
    // The getter is asked once, when the tween starts; without one the value starts from 0.
    w.capture = [](Tween& tw) { tw.from[0] = tw.floatGetter ? tw.floatGetter() : 0; };
    w.apply = [](Tween& tw, float e, float) {
        if (tw.floatSetter) tw.floatSetter(Mathf::Lerp(tw.from[0], tw.to[0], e));
    };
    return TweenHandle(&w);
}

// The wait is the tween's duration, so it runs through the same clock and loops as the others and
// calls `onComplete` at its end.
TweenHandle Delay(float seconds, const Object* owner) {
    Tween& w = detail::make(owner ? owner->lifeToken() : std::shared_ptr<LifeToken>(), nullptr, seconds);
    w.apply = [](Tween&, float, float) {};
    return TweenHandle(&w);
}

Sequence NewSequence() {
    return Sequence();
}
} // namespace Tweens
