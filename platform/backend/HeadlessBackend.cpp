/*
 * Runs the app without a window on a simulated clock that moves only when frameStep is called, and
 * hands synthetic touches to the Input queue.
 */
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

HeadlessBackend::HeadlessBackend(int width, int height, float dpi) {
    Screen::setSize(width, height);
    Screen::setDpi(dpi);
    Screen::setSafeArea({});
}

double HeadlessBackend::frameStep() {
    double step = 1.0 / Application::targetFrameRate();
    simulated_ += step;
    return step;
}

int HeadlessBackend::takePauseChange() {
    int c = pauseChange_;
    // Reading clears the change, so each is reported once; a resume before the read replaces a
    // pending pause.
    pauseChange_ = 0;
    return c;
}

void HeadlessBackend::fingerDown(int id, Vector2 p) {
    Input::queueFingerDown(id, p);
}
void HeadlessBackend::fingerMove(int id, Vector2 p) {
    Input::queueFingerMove(id, p);
}
void HeadlessBackend::fingerUp(int id, Vector2 p) {
    Input::queueFingerUp(id, p);
}

void HeadlessBackend::tap(Vector2 p, int id) {
    Input::queueFingerDown(id, p);
    Input::queueFingerUp(id, p);
}
