#include "platform/backend/SdlBackend.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {
struct FrameCounter : Component {
    int updates = 0;
    float lastStep = 0;
    int pauses = 0, resumes = 0;

protected:
    void Update() override {
        ++updates;
        lastStep = Time::unscaledDeltaTime();
    }
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};

void pushWindowEvent(SDL_Window* w, SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = Uint8(id);
    SDL_PushEvent(&e);
}
} // namespace

// Focus lost, hidden or minimised: the window runs no frames (nothing drawn, no game time) and waits on
// its event queue; coming back runs frames again, and the first one is one frame long, not the time away.
TEST(SdlBackend, APausedWindowRunsNoFramesUntilItComesBack) {
#ifdef __SANITIZE_ADDRESS__
    // The system's video and driver libraries keep some allocations until the process ends; the leak
    // check would blame them on this test. Memory errors are still caught.
    __lsan::ScopedDisabler driverAllocations;
#endif
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlBackend::Options o;
    o.width = 90;
    o.height = 160;
    o.hidden = true;
    o.software = true;
    auto owned = std::make_unique<SdlBackend>(o);
    if (!owned->ok()) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    SdlBackend& backend = *owned;
    Engine engine(std::move(owned));
    auto& probe = engine.scene().CreateObject("probe").AddComponent<FrameCounter>();
    engine.runFrames(3);
    ASSERT_EQ(probe.updates, 3);

    for (auto why : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
        pushWindowEvent(backend.window(), why);
        engine.step(); // the frame that hears of it still runs and tells the game
        ASSERT_TRUE(Application::isPaused());
        const int before = probe.updates;
        const int frames = Time::frameCount();
        engine.runFrames(2); // each waits for events a moment and gives up
        EXPECT_EQ(probe.updates, before) << "event " << why;
        EXPECT_EQ(Time::frameCount(), frames);

        pushWindowEvent(backend.window(), why == SDL_WINDOWEVENT_FOCUS_LOST ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                                            : SDL_WINDOWEVENT_RESTORED);
        engine.step();
        EXPECT_FALSE(Application::isPaused());
        EXPECT_EQ(probe.updates, before + 1);
        EXPECT_LE(probe.lastStep, 1.0f / 30) << "the battle does not jump by the time away";
    }
    EXPECT_EQ(probe.pauses, 3);
    EXPECT_EQ(probe.resumes, 3);

    // Shown again while paused (a covered window uncovered): one frame is drawn, then it waits again.
    pushWindowEvent(backend.window(), SDL_WINDOWEVENT_FOCUS_LOST);
    engine.step();
    const int before = probe.updates;
    pushWindowEvent(backend.window(), SDL_WINDOWEVENT_EXPOSED);
    engine.runFrames(2);
    EXPECT_EQ(probe.updates, before + 1);
    EXPECT_TRUE(Application::isPaused());
}
