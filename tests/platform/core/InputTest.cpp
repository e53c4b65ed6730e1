/*
 * Feeds scripted fingers through a headless backend and checks what a component sees of them.
 * TouchLog adds one entry per touch in its update, made of finger id, phase and frame number. The
 * expected lists therefore fix the order of touches as well as their timing.
 */
#include "platform/core/Input.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

namespace {
struct TouchLog : Component {
    std::vector<std::string> seen;
    void Update() override {
        for (const Touch& t : Input::touches()) {
            const char* p = t.phase == TouchPhase::Began   ? "began"
                            : t.phase == TouchPhase::Moved ? "moved"
                            : t.phase == TouchPhase::Ended ? "ended"
                                                           : "still";
            seen.push_back(std::to_string(t.fingerId) + p + "@" + std::to_string(Time::frameCount()));
        }
    }
};
} // namespace

TEST(Input, AQuickTapStillBeginsAndEndsOnSeparateFrames) {
    HeadlessEngine h;
    auto& log = h.scene().CreateObject("log").AddComponent<TouchLog>();
    h.frames(1);
    // The tap comes between frames 1 and 2: its press shows in frame 2 and its release is held
    // over to frame 3.
    h.backend().tap({100, 200});
    h.frames(3);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"0began@2", "0ended@3"}));
}

TEST(Input, FingersKeepTheirIdsAndPhases) {
    HeadlessEngine h;
    auto& log = h.scene().CreateObject("log").AddComponent<TouchLog>();
    h.frames(1);
    h.backend().fingerDown(0, {10, 10});
    h.backend().fingerDown(3, {50, 50});
    h.frames(1);
    h.backend().fingerMove(3, {60, 55});
    h.frames(1);
    // The index counts touches, not finger ids: touch 1 is finger 3, gone from (50, 50) to (60,
    // 55).
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, (Vector2{10, 5}));
    h.backend().fingerUp(0, {10, 10});
    h.frames(1);
    h.frames(1);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"0began@2", "3began@2", "0still@3", "3moved@3", "0ended@4",
                                                  "3still@4", "3still@5"}));
}
