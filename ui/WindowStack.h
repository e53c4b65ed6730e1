#pragma once
#include "data/SingletonComponent.h"
#include <vector>

class ClosableWindow;

// The windows on screen that a close control can put away, the last shown on top. Escape (or the back
// key) closes the top one through its own close control, once per press; a top window whose control
// cannot be pressed just now stays, and so do the ones below it.
class WindowStack : public SingletonComponent<WindowStack> {
public:
    // Puts the window on top (taken out of its old place when it was already in).
    void push(ClosableWindow& window);
    void remove(ClosableWindow& window);
    ClosableWindow* top() const;
    int count() const;
    // Presses the top window's close control; false when there is no window or it cannot be pressed now.
    bool closeTop();

protected:
    void Update() override;

private:
    void prune();
    std::vector<Ref<ClosableWindow>> windows_;
};
