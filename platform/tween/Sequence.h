#pragma once
#include "platform/tween/Tween.h"

// A timeline of tweens, intervals and callbacks played as one tween.
class Sequence {
public:
    Sequence(); // a new empty sequence from the current tween manager
    explicit Sequence(TweenHandle h) : h_(h) {}

    Sequence& Append(TweenHandle t);
    Sequence& Join(TweenHandle t);
    Sequence& Insert(float atSeconds, TweenHandle t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float atSeconds, std::function<void()> f);

    TweenHandle& handle() { return h_; }
    operator TweenHandle() const { return h_; }
    TweenHandle* operator->() { return &h_; }

private:
    TweenHandle h_;
};
