#pragma once
#include "platform/core/Routine.h"
#include "platform/render/Texture.h"
#include <functional>
#include <memory>
#include <utility>

// Takes a picture of the screen for the shatter effect and holds it until someone takes it.
class ScreenshotCaptor {
public:
    // The last capture, held until taken.
    static inline std::shared_ptr<Texture> texture;

    // A routine for a component to start: holds a new texture of the screen, fills it at the end of this
    // frame (after drawing), and calls back at the end of the next frame.
    static Routine Capture(std::function<void()> callback);
    // The held texture, clearing the holder (null when nothing is held).
    static std::shared_ptr<Texture> getTexture();
};
