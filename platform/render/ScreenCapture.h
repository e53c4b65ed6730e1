#pragma once
#include "platform/render/Texture.h"
#include <functional>
#include <memory>
#include <string>

// Pictures of the rendered screen. Captures land at the end of the frame, after drawing, so they show
// the frame just drawn. Without a window the picture is the screen's size, filled with the clear colour.
class ScreenCapture {
public:
    // Writes a PNG at the end of this frame; a relative path lands in the data folder.
    static void CaptureScreenshot(const std::string& path);
    // Hands a texture of this frame to `done` at the end of the frame.
    static void CaptureScreenshotAsTexture(std::function<void(std::shared_ptr<Texture>)> done);
    // Reads the frame drawn so far (call from an end-of-frame routine): a new texture.
    static std::shared_ptr<Texture> ReadPixels();
    // Reads it into an existing texture (resized to the screen; its version is bumped).
    static void ReadPixels(Texture& into);
    // Saves a texture's pixels as PNG; false (logged) on failure.
    static bool SavePNG(Texture& t, const std::string& path);

    // The window backend supplies the frame reader; none means headless.
    using Reader = std::function<SDL_Surface*()>;
    static void setReader(Reader r);
};
