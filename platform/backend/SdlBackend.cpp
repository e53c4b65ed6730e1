#include "platform/backend/SdlBackend.h"
#include "platform/backend/SdlDrawable.h"
#include "platform/backend/SdlRenderer.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenCapture.h"
#include <algorithm>
#include <cmath>

SdlBackend::SdlBackend(const Options& o) {
    // One pointer, one event: no mouse events made from touches, no touches made from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
        ownsVideo_ = true; // given back on destruction, so nothing after it thinks a window is open
    }

    int w = o.width, h = o.height;
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 1280, 800};
        SDL_GetDisplayUsableBounds(0, &usable);
        h = std::max(320, int(usable.h * 0.9));
        w = h * 9 / 16;
    }
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) return;
    Uint32 rflags = o.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (o.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!sdlRenderer_ && !o.software) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) return;
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Drawing only what changed needs a window surface that keeps last frame's pixels between presents:
    // SDL's own buffer does on X11 and the offscreen and dummy drivers; elsewhere every frame is whole.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string video = driver ? driver : "";
    renderer_->setCompositing(software_ && (video == "x11" || video == "offscreen" || video == "dummy"));
    Log::info("window " + std::to_string(w) + "x" + std::to_string(h) + ", renderer " + rendererName());
    updateScreen();
    ScreenCapture::setReader([this] { return renderer_->readPixels(); });
    freq_ = double(SDL_GetPerformanceFrequency());
    start_ = last_ = nextFrame_ = SDL_GetPerformanceCounter();
}

SdlBackend::~SdlBackend() {
    ScreenCapture::setReader(nullptr);
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info{};
    if (!sdlRenderer_ || SDL_GetRendererInfo(sdlRenderer_, &info) != 0) return "none";
    std::string n = info.name ? info.name : "?";
    return n + ((info.flags & SDL_RENDERER_ACCELERATED) ? " (hardware)" : " (software)");
}

void SdlBackend::updateScreen() {
    // The real drawable is the truth: SDL's own idea of the size can be stale (a full-screen request no
    // window manager answered, or the way back from one). A window that is not full screen is told its
    // real size, so the renderer draws the whole picture into it.
    const SdlDrawable::Size real = SdlDrawable::of(window_, sdlRenderer_);
    if (real.fromServer && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
        int sw = 0, sh = 0;
        SDL_GetWindowSize(window_, &sw, &sh);
        if (sw != real.w || sh != real.h) SDL_SetWindowSize(window_, real.w, real.h);
    }
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    Screen::setSize(std::max(1, pw), std::max(1, ph));
    float ddpi = 0;
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !std::isfinite(ddpi)) ddpi = 0;
    // A high-DPI drawable is denser than the display's nominal figure.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ddpi > 0 && ww > 0) ddpi *= float(pw) / float(ww);
    Screen::setDpi(ddpi);
    Screen::setSafeArea({}); // a desktop window has no notch
    Screen::setFullScreenState((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

Vector2 SdlBackend::fromWindow(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = float(Screen::width()) / float(std::max(1, ww)),
          sy = float(Screen::height()) / float(std::max(1, wh));
    return {x * sx, float(Screen::height()) - y * sy};
}

SDL_Point SdlBackend::toWindow(Vector2 s) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = float(ww) / float(std::max(1, Screen::width())),
          sy = float(wh) / float(std::max(1, Screen::height()));
    return {int(std::lround(s.x * sx)), int(std::lround((float(Screen::height()) - s.y) * sy))};
}

void SdlBackend::pushClick(Vector2 screen) {
    SDL_Point p = toWindow(screen);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = p.x;
    e.button.y = p.y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void SdlBackend::pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

int SdlBackend::fingerFor(SDL_FingerID id, bool create) {
    for (auto& [sid, f] : fingers_)
        if (sid == id) return f;
    if (!create) return -1;
    // The lowest free small id, as a phone numbers its fingers.
    int f = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [f](auto& p) { return p.second == f; }))
        ++f;
    fingers_.push_back({id, f});
    return f;
}

void SdlBackend::setPaused(bool p) {
    paused_ = p;
}

// Full screen and back. The window manager is asked for full screen; where it has not granted it within
// a moment (no window manager, or one that ignores the request) a borderless window over the whole
// display stands in. The screen size follows the real drawable for a while after each switch, so a late
// answer, or none, still leaves a whole picture.
void SdlBackend::toggleFullscreen() {
    const double now = realtime();
    watchUntil_ = now + kWatchSeconds;
    if (borderlessFull_) {
        borderlessFull_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        fullscreenAsked_ = false;
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    } else {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        const SdlDrawable::Size real = SdlDrawable::of(window_, sdlRenderer_);
        if (real.fromServer)
            windowed_.w = real.w, windowed_.h = real.h;
        else
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        fullscreenAsked_ = true;
        grantBy_ = now + kGrantSeconds;
    }
    updateScreen();
}

void SdlBackend::watchFullscreen() {
    if (watchUntil_ <= 0) return;
    const double now = realtime();
    if (fullscreenAsked_ && now >= grantBy_) {
        fullscreenAsked_ = false;
        SDL_Rect d{};
        const SdlDrawable::Size real = SdlDrawable::of(window_, sdlRenderer_);
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &d) == 0 &&
            real.fromServer && (real.w < d.w || real.h < d.h)) {
            Log::info(
                "full screen: not granted by the window manager; a borderless window covers the display");
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, d.x, d.y);
            SDL_SetWindowSize(window_, d.w, d.h);
            borderlessFull_ = true;
            watchUntil_ = now + kWatchSeconds;
        }
    }
    updateScreen();
    if (now >= watchUntil_) watchUntil_ = 0;
}

void SdlBackend::pollEvents() {
    watchFullscreen();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
}

bool SdlBackend::waitWhilePaused() {
    if (!paused_ || quit_ || exposed_) return resumeClock();
    // Woken a few times a second even without events, so the caller's own clock (quit after N seconds)
    // still runs; the wait itself costs nothing.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 250)) {
        handleEvent(e);
        while (SDL_PollEvent(&e))
            handleEvent(e);
    }
    if (paused_ && !quit_ && !exposed_) return true;
    return resumeClock();
}

bool SdlBackend::resumeClock() {
    // The frame after a wait is one ordinary frame long, not the time spent away (a covered window that
    // is shown again while paused is drawn once more, and the battle moves by that one frame only).
    exposed_ = false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 period = Uint64(freq_ / std::max(1, Application::targetFrameRate()));
    if (now - last_ > period) last_ = now - period;
    if (nextFrame_ < now) nextFrame_ = now;
    return false;
}

void SdlBackend::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        setPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        setPaused(false);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (renderer_) renderer_->redrawWhole();
            setPaused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setPaused(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            updateScreen();
            if (renderer_) renderer_->redrawWhole();
            if (paused_) exposed_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (renderer_) renderer_->redrawWhole(); // the window system may have lost what it showed
            if (paused_) exposed_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            mouseDown_ = true;
            Vector2 p = fromWindow(float(e.button.x), float(e.button.y));
            Input::setMousePosition(p);
            Input::queueFingerDown(0, p, true);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            mouseDown_ = false;
            Vector2 p = fromWindow(float(e.button.x), float(e.button.y));
            Input::setMousePosition(p);
            Input::queueFingerUp(0, p, true);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            Vector2 p = fromWindow(float(e.motion.x), float(e.motion.y));
            Input::setMousePosition(p);
            if (mouseDown_) Input::queueFingerMove(0, p, true);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
            float dy = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            Input::queueWheel(dy);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        Vector2 p{e.tfinger.x * float(Screen::width()), (1 - e.tfinger.y) * float(Screen::height())};
        int f = fingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (f < 0) break;
        if (e.type == SDL_FINGERDOWN)
            Input::queueFingerDown(f, p);
        else if (e.type == SDL_FINGERMOTION)
            Input::queueFingerMove(f, p);
        else {
            Input::queueFingerUp(f, p);
            const SDL_FingerID id = e.tfinger.fingerId;
            std::erase_if(fingers_, [id](auto& x) { return x.first == id; });
        }
        break;
    }
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
            Input::queueKey(Key::Escape);
            break;
        case SDLK_AC_BACK:
            Input::queueKey(Key::Back);
            break;
        case SDLK_F11:
            toggleFullscreen();
            Input::queueKey(Key::F11);
            break;
        case SDLK_SPACE:
            Input::queueKey(Key::Space);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            Input::queueKey(Key::Enter);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

int SdlBackend::takePauseChange() {
    if (paused_ == reportedPaused_) return 0;
    reportedPaused_ = paused_;
    return paused_ ? 1 : -1;
}

double SdlBackend::frameStep() {
    Uint64 now = SDL_GetPerformanceCounter();
    double step = double(now - last_) / freq_;
    last_ = now;
    return step;
}

double SdlBackend::realtime() {
    return double(SDL_GetPerformanceCounter() - start_) / freq_;
}

void SdlBackend::render(Scene&) {
    if (!renderer_) return;
    // The software renderer draws into the window's surface: the renderer may write into it too. Asked
    // each frame, after the events, since a resize makes a new one.
    if (software_) renderer_->setTargetSurface(SDL_GetWindowSurface(window_));
    renderer_->draw(RenderSystem::frame());
}

void SdlBackend::present() {
    if (sdlRenderer_) SDL_RenderPresent(sdlRenderer_);
    // Sleep until the next frame is due; a late frame starts the next one at once instead of catching up.
    const Uint64 period = Uint64(freq_ / std::max(1, Application::targetFrameRate()));
    nextFrame_ += period;
    Uint64 now = SDL_GetPerformanceCounter();
    if (nextFrame_ < now) {
        nextFrame_ = now;
        return;
    }
    Uint32 ms = Uint32(double(nextFrame_ - now) * 1000.0 / freq_);
    if (ms > 0) SDL_Delay(ms);
}
