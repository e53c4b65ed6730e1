/*
 * Keeps a component's enabled and asleep flags, changing each before telling the scene to update
 * its lists. Routines go to the current scheduler; without one, starting gives an empty handle and
 * stopping does nothing.
 */
#include "platform/core/Component.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Comes before the guard below, so a component not yet awoken is relisted too, though
    // enableComponent is not called for it.
    if (e && owner_ && owner_->activeInHierarchy()) scene().relist(*this);
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_ || pendingDestroy_) return;
    if (e)
        scene().enableComponent(*this);
    else
        scene().disableComponent(*this);
}

RoutineHandle Component::StartCoroutine(Routine r) {
    auto* s = RoutineScheduler::current();
    if (!s || !owner_ || !owner_->activeInHierarchy()) return {}; // an inactive object cannot run routines
    return s->start(this, std::move(r));
}

void Component::StopCoroutine(RoutineHandle h) {
    if (auto* s = RoutineScheduler::current()) s->stop(h);
}

void Component::StopAllCoroutines() {
    if (auto* s = RoutineScheduler::current()) s->stopAll(this);
}

void Component::DestroySelf() {
    scene().Destroy(this);
}

void Component::sleep(bool whileUnseen) {
    // The first sleep's terms hold: sleep(true) after sleep(false) leaves sleepsUnseen_ false.
    if (asleep_ || !owner_) return;
    asleep_ = true;
    sleepsUnseen_ = whileUnseen;
    scene().addSleeper(*this);
}

void Component::sleepUntilUpdate(uint64_t pass) {
    if (asleep_ || !owner_) return;
    // Asked before sleeping, so a refusal leaves the component awake.
    if (!scene().addTimedSleeper(*this, pass)) return;
    sleep(true);
}

void Component::wake() {
    if (!asleep_) return;
    asleep_ = false;
    scene().removeSleeper(*this);
    // Under an inactive owner, waking only ends the sleep.
    if (owner_ && owner_->activeInHierarchy()) scene().relist(*this);
}
