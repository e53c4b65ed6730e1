/*
 * Advances the game clocks by one capped step per frame, and passes URLs to SDL while remembering
 * the last one asked for.
 */
#include "platform/core/Time.h"
#include <SDL.h>
#include <algorithm>
#include <string>

void Time::beginFrame(double unscaledStep, double realtime) {
    // A 2 s stall adds only 1/3 s to unscaled time, and about 0.167 s to game time at scale 0.5;
    // realtime_ is not capped.
    double step = std::min<double>(unscaledStep, kMaximumDeltaTime);
    unscaledDelta_ = static_cast<float>(step);
    delta_ = static_cast<float>(step * timeScale_);
    time_ += static_cast<double>(delta_);
    unscaledTime_ += step;
    realtime_ = realtime;
    ++frameCount_;
}

void Time::reset() {
    delta_ = unscaledDelta_ = 0;
    time_ = unscaledTime_ = realtime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
}

namespace {
std::string& openedUrl() {
    static std::string s;
    return s;
}
bool& urlOpeningEnabled() {
    static bool enabled = true;
    return enabled;
}
} // namespace

void Application::OpenURL(const char* url) {
    openedUrl() = url ? url : "";
    if (SDL_WasInit(SDL_INIT_VIDEO) && urlOpeningEnabled()) SDL_OpenURL(url);
}

const char* Application::lastOpenedURL() {
    return openedUrl().c_str();
}
