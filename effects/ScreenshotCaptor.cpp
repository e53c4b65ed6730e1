#include "effects/ScreenshotCaptor.h"
#include "platform/render/ScreenCapture.h"

Routine ScreenshotCaptor::Capture(std::function<void()> callback) {
    // Empty until the frame has been drawn; whoever takes it before then finds no pixels.
    auto t = std::make_shared<Texture>(nullptr, "screenshot");
    texture = t;
    co_await WaitForEndOfFrame{};
    ScreenCapture::ReadPixels(*t);
    co_await WaitForEndOfFrame{};
    if (callback) callback();
}

std::shared_ptr<Texture> ScreenshotCaptor::getTexture() {
    return std::exchange(texture, nullptr);
}
