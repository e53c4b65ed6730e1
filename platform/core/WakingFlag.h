#pragma once

// A flag that components asleep until a set pass (Component::sleepUntilUpdate) may have foreseen from:
// each change wakes them, caught up to the moment before it, so they see it as if they had run every
// frame.
class WakingFlag {
public:
    WakingFlag(bool v = false) : value_(v) {}
    WakingFlag(const WakingFlag&) = default;
    WakingFlag& operator=(const WakingFlag& o) { return *this = o.value_; }
    WakingFlag& operator=(bool v);
    operator bool() const { return value_; }

private:
    bool value_;
};
