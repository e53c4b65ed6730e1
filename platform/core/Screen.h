#pragma once
#include "platform/core/Math.h"

// The screen the game is shown on, as the backend reports it.
class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width() { return width_; }
    static int height() { return height_; }
    // Dots per inch; 0 when the system does not say.
    static float dpi() { return dpi_; }
    // The part of the screen not covered by notches or rounded corners (pixels, lower-left origin).
    static Rect safeArea() {
        return safeArea_.width > 0 ? safeArea_ : Rect{0, 0, float(width_), float(height_)};
    }
    static int sleepTimeout() { return sleepTimeout_; }
    static void setSleepTimeout(int v);
    static bool fullScreen() { return fullScreen_; }

    // Backend side.
    static void setSize(int w, int h) { width_ = w, height_ = h; }
    static void setDpi(float d) { dpi_ = d; }
    static void setSafeArea(Rect r) { safeArea_ = r; }
    static void setFullScreenState(bool f) { fullScreen_ = f; }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 0;
    static inline Rect safeArea_{};
    static inline int sleepTimeout_ = SystemSetting;
    static inline bool fullScreen_ = false;
};
