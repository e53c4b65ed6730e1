/*
 * Wakes the current scene's timed sleepers before the flag changes value.
 */
#include "platform/core/WakingFlag.h"
#include "platform/core/Scene.h"

WakingFlag& WakingFlag::operator=(bool v) {
    if (v == value_) return *this;
    if (Scene* s = Scene::current()) s->wakeTimedSleepers();
    value_ = v;
    return *this;
}
