#pragma once
#include "platform/core/Component.h"

// Base of the layout adapters: each sets one value of its object (a camera size, a position, a height) to
// the value the scene holds for the screen's shape. The shape code is the game state's aspect_ratio,
// which the game state works out on its own creation, before any adapter's.
// The adapters live in screen/Ratio<Name>.h, each holding the class Aspect<Name>.
class AspectParent : public Component {
public:
    // Lays the object out again for the screen's present shape (the window changed shape while the game
    // runs). An adapter not created yet does nothing: its creation reads the new shape anyway.
    void adapt();
    bool isCreated() const { return created_; }

protected:
    void Awake() override; // the dispatch
    virtual void rait9_16() {}
    virtual void rait9_18() {}
    virtual void rait9_19() {}
    virtual void rait9_21() {}
    virtual void rait10_16() {}
    virtual void rait3_4() {}

    // Keeps what the scene set, before the first layout changes it (adapters that add to a scene value).
    virtual void remember() {}
    // The creation step: the dispatch, or an adapter's own rule. Runs again on a shape change, so it sets
    // values rather than adding to them.
    virtual void layout() { dispatch(); }
    // Calls the operation of the present shape code on this adapter.
    void dispatch();

private:
    bool created_ = false;
};
