/*
 * Builds a timeline by editing the sequence tween behind h_. Appended parts go at loopDuration(),
 * joined ones at lastInsertStart, and the manager's adopt ties a child to its start time. When the
 * handle is no longer valid the calls change nothing.
 */
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"

Sequence::Sequence() {
    if (auto* m = TweenManager::current()) h_ = TweenHandle(&m->create(true));
}

Sequence& Sequence::Append(TweenHandle t) {
    Tween* s = h_.get();
    Tween* c = t.get();
    // A tween that is the sequence itself or already has a parent is passed over silently.
    if (s && c && c != s && !c->parent) TweenManager::current()->adopt(*s, *c, s->loopDuration());
    return *this;
}

Sequence& Sequence::Join(TweenHandle t) {
    Tween* s = h_.get();
    Tween* c = t.get();
    if (s && c && c != s && !c->parent) TweenManager::current()->adopt(*s, *c, s->lastInsertStart);
    return *this;
}

Sequence& Sequence::Insert(float at, TweenHandle t) {
    Tween* s = h_.get();
    Tween* c = t.get();
    if (s && c && c != s && !c->parent) {
        float keep = s->lastInsertStart;
        TweenManager::current()->adopt(*s, *c, at);
        s->lastInsertStart = keep; // an insert does not move where the next join goes
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Tween* s = h_.get()) s->duration = s->loopDuration() + seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (Tween* s = h_.get()) {
        // Shifts everything alike: starts 0 and 1 become 0.5 and 1.5 for 0.5 seconds, and
        // lastInsertStart moves along so a later Join still lines up.
        for (auto& it : s->items)
            it.start += seconds;
        s->duration += seconds;
        s->lastInsertStart += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
    if (Tween* s = h_.get()) s->items.push_back({nullptr, s->loopDuration(), std::move(f), false});
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
    if (Tween* s = h_.get()) {
        s->items.push_back({nullptr, at, std::move(f), false});
        // A callback past the end lengthens the sequence: duration 1 with a callback at 3 becomes
        // 3.
        s->duration = std::max(s->duration, at);
    }
    return *this;
}
