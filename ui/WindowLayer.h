#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <vector>

class Canvas;
class StackedWindow;

// Windows draw above the whole battle field. A canvas that carries windows gets a window canvas beside
// it: the same camera and scaling, drawn on the "Front" sorting layer, so no fighter, soul, ball or hit
// effect can come over a window. On it each shown window draws at an order of its own, the last shown on
// top.
//
// How a window opts in: one built with SceneKit::window already has; a window made another way calls
// WindowLayer::raise(window) once, after building it. A modal window (the default) also takes every
// touch on the screen around it while shown; pass modal = false for one that only informs.
class WindowLayer : public Component {
public:
    // Among the front layer's sprites: above the skill cut-in, below the gacha show.
    static constexpr int kSortingOrder = 50;

    Ref<Canvas> base; // the canvas whose windows this layer carries

    // The window canvas of the root canvas `canvas` belongs to (made on first use).
    static GameObject& of(GameObject& canvas);
    // Moves `window` (a UI object on some canvas) onto that canvas's window layer, keeping its anchored
    // place, and makes it a stacked window.
    static StackedWindow& raise(GameObject& window, bool modal = true);

    // Called by the windows as they are shown and hidden: the order a window just shown draws at.
    int show(StackedWindow& w);
    void hide(StackedWindow& w);
    // The shown windows, the top one last.
    const std::vector<Ref<StackedWindow>>& shown() const { return shown_; }

private:
    std::vector<Ref<StackedWindow>> shown_;
};
