/*
 * Carries out a handle's calls on its pooled tween. Setters go through live(), which filters out
 * ended tweens and updates the clock first; killing, completing and jumping go to the current
 * TweenManager. On an ended tween setters do nothing and the time queries return 0.
 */
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

Tween* TweenHandle::live() const {
    if (!valid()) return nullptr;
    // A sleeping tween's clock lags behind, so it must catch up before timing is read or changed.
    t_->catchUpClock();
    return t_;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
    if (Tween* t = live()) t->ease = e;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (Tween* t = live()) {
        // Zero loops would mean no run at all, so it becomes 1; -1 passes through as forever.
        t->loops = loops == 0 ? 1 : loops;
        t->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Sets the remaining delay too, so the wait begins again in full.
    if (Tween* t = live()) t->delay = t->delayLeft = seconds;
    return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (Tween* t = live(); t && !t->started) t->relative = relative;
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (Tween* t = live()) t->unscaled = unscaledTime;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> f) {
    if (Tween* t = live()) t->onComplete = std::move(f);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> f) {
    if (Tween* t = live()) t->onUpdate = std::move(f);
    return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> f) {
    if (Tween* t = live()) t->onStart = std::move(f);
    return *this;
}
void TweenHandle::Kill(bool complete) {
    if (valid() && TweenManager::current()) TweenManager::current()->kill(*t_, complete);
}
void TweenHandle::Complete() {
    if (valid() && TweenManager::current()) TweenManager::current()->complete(*t_);
}
void TweenHandle::Goto(float seconds, bool andPlay) {
    if (!valid() || !TweenManager::current()) return;
    TweenManager::current()->gotoTime(*t_, seconds);
    t_->playing = andPlay;
}
void TweenHandle::GotoEnd() {
    if (!valid() || !TweenManager::current()) return;
    // An endless tween has no last loop, so its end is that of a single loop.
    float end = t_->loops < 0 ? t_->loopDuration() : TweenManager::fullDuration(*t_);
    TweenManager::current()->gotoTime(*t_, end);
    t_->playing = false;
}
void TweenHandle::Pause() {
    if (Tween* t = live()) t->playing = false;
}
void TweenHandle::Play() {
    if (Tween* t = live()) t->playing = true;
}
float TweenHandle::Duration(bool includeLoops) const {
    if (!valid()) return 0;
    return includeLoops ? TweenManager::fullDuration(*t_) : t_->loopDuration();
}
float TweenHandle::Elapsed() const {
    Tween* t = live();
    if (!t) return 0;
    // `elapsed` covers the current loop only: 2 finished loops of 1.5 s plus 0.5 s give 3.5.
    return t->elapsed + static_cast<float>(t->completedLoops) * t->loopDuration();
}
