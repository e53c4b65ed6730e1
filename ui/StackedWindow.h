#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Canvas;
class WindowLayer;

// A window on a window layer (see WindowLayer): when shown it draws above the windows shown before it. A
// modal one waits for an answer: a dim sheet behind it covers the whole screen and takes every touch
// around the window, so a tap beside it neither attacks nor presses a control beneath.
class StackedWindow : public Component {
public:
    static constexpr const char* kSheetName = "Sheet"; // named "<window> Sheet" on the layer

    bool modal = true;
    Ref<WindowLayer> layer;
    Ref<Canvas> canvas;    // the window's own canvas, drawn at its order
    Ref<GameObject> sheet; // modal windows: the dim sheet over the whole canvas, just behind the window
    Ref<Canvas> sheet_canvas;

    int sortingOrder() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
