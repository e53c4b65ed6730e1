/*
 * Computes a centred viewport of a fixed aspect and gives it to the camera on the same object;
 * without a camera nothing happens.
 */
#include "screen/CameraConfig.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

Rect CameraConfig::calcAspect(float width, float height) {
    // Screen aspect over wanted aspect: for 3:4, a 1080x1920 screen gives 0.75, hence the viewport
    // {0, 0.125, 1, 0.75}.
    const float a =
        (static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())) / (width / height);
    if (a < 1) return {0, (1 - a) * 0.5f, 1, a};
    return {(1 - 1 / a) * 0.5f, 0, 1 / a, 1};
}

void CameraConfig::apply() {
    Camera* cam = GetComponent<Camera>();
    if (!cam) return;
    Rect r = calcAspect(m_x_aspect, m_y_aspect);
    // A width of 1 means the screen is not wider than the aspect, so the bars above and below are
    // dropped.
    if (only_when_wider && r.width >= 1) r = {0, 0, 1, 1};
    cam->rect = r;
}
