#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

TweenHandle& TweenHandle::SetEase(Ease e) {
    if (valid()) t_->ease = e;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (valid()) {
        t_->loops = loops == 0 ? 1 : loops;
        t_->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (valid()) t_->delay = t_->delayLeft = seconds;
    return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (valid() && !t_->started) t_->relative = relative;
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (valid()) t_->unscaled = unscaledTime;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> f) {
    if (valid()) t_->onComplete = std::move(f);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> f) {
    if (valid()) t_->onUpdate = std::move(f);
    return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> f) {
    if (valid()) t_->onStart = std::move(f);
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
    float end = t_->loops < 0 ? t_->loopDuration() : TweenManager::fullDuration(*t_);
    TweenManager::current()->gotoTime(*t_, end);
    t_->playing = false;
}
void TweenHandle::Pause() {
    if (valid()) t_->playing = false;
}
void TweenHandle::Play() {
    if (valid()) t_->playing = true;
}
float TweenHandle::Duration(bool includeLoops) const {
    if (!valid()) return 0;
    return includeLoops ? TweenManager::fullDuration(*t_) : t_->loopDuration();
}
float TweenHandle::Elapsed() const {
    if (!valid()) return 0;
    return t_->elapsed + static_cast<float>(t_->completedLoops) * t_->loopDuration();
}
