#pragma once
#include "platform/core/Component.h"

// Follows a screen that changes shape while the game runs (a resized window, full screen, another
// monitor): the game state classifies the screen again and, when the shape code or the banner height
// changed, every layout adapter runs its creation step again. A window that keeps its shape is laid out
// once. Camera viewports fitted to an aspect follow every change of size.
// It sits on the game state's object, after the game state, so it sees the screen the adapters were
// created for.
class ScreenShapeWatcher : public Component {
public:
    // How many times the adapters were run again since start.
    int relayouts = 0;
    // Compares the screen with the one the layout was made for, and lays out again when it changed.
    void check();

protected:
    void Awake() override;
    void Update() override { check(); }

private:
    void remember();
    int width_ = 0, height_ = 0;
    float dpi_ = 0;
    int code_ = 0;
    float ad_height_ = 0;
};
