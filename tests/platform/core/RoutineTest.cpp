#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "tests/platform/HeadlessEngine.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {
struct Timeline : Component {
    std::vector<std::string> marks;
    bool flag = false;
    void mark(const std::string& m) { marks.push_back(m + "@" + std::to_string(Time::frameCount())); }

    Routine waits() {
        mark("start");
        co_await NextFrame{};
        mark("next");
        co_await WaitForSeconds{0.5f}; // 30 frames at 60 fps
        mark("half");
        co_await WaitUntil([this] { return flag; });
        mark("flag");
        co_await WaitForEndOfFrame{};
        mark("eof");
    }
    Routine child() {
        co_await WaitForSeconds{0.1f};
        mark("child");
    }
    Routine parent() {
        co_await child();
        mark("parent");
    }
    Routine instant() {
        mark("instant");
        co_return;
    }
    // The parent's waits after its children come from its own frame again; a child that ends later
    // lets its parent go on in the next frame (the parent was passed before it).
    Routine parentWaitsOn() {
        co_await instant();
        mark("after-instant");
        co_await child();
        mark("after-child");
        co_await NextFrame{};
        mark("next");
        co_await WaitForSeconds{0.1f};
        mark("later");
    }
    Routine forever(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await NextFrame{};
        }
    }
    Routine realtime() {
        co_await WaitForSecondsRealtime{0.5f};
        mark("real");
    }
};
} // namespace

TEST(Routine, WaitsResumeOnTheRightFrames) {
    HeadlessEngine h;
    auto& t = h.scene().CreateObject("t").AddComponent<Timeline>();
    t.StartCoroutine(t.waits()); // runs at once to its first wait
    EXPECT_EQ(t.marks, (std::vector<std::string>{"start@0"}));
    h.frames(1);
    EXPECT_EQ(t.marks.back(), "next@1");
    h.frames(29);
    EXPECT_EQ(t.marks.back(), "next@1");
    h.frames(1);
    EXPECT_EQ(t.marks.back(), "half@31");
    h.frames(5);
    t.flag = true;
    h.frames(1);
    // The condition is seen after the frame's updates, the end of the frame comes after drawing.
    EXPECT_EQ(t.marks.size(), 5u);
    EXPECT_EQ(t.marks[3], "flag@37");
    EXPECT_EQ(t.marks[4], "eof@37");
}

TEST(Routine, NestedRoutineRunsToItsEndFirst) {
    HeadlessEngine h;
    auto& t = h.scene().CreateObject("t").AddComponent<Timeline>();
    t.StartCoroutine(t.parent());
    h.seconds(0.2f);
    ASSERT_EQ(t.marks.size(), 2u);
    EXPECT_EQ(t.marks[0].substr(0, 6), "child@");
    EXPECT_EQ(t.marks[1].substr(0, 7), "parent@");
}

TEST(Routine, AParentWaitsAgainAfterItsChildrenEnd) {
    HeadlessEngine h;
    auto& t = h.scene().CreateObject("t").AddComponent<Timeline>();
    t.StartCoroutine(t.parentWaitsOn());
    h.frames(20);
    EXPECT_EQ(t.marks, (std::vector<std::string>{"instant@0", "after-instant@0", "child@6", "after-child@7",
                                                 "next@8", "later@14"}));
}

TEST(Routine, GameTimeFollowsTheTimeScaleButRealTimeDoesNot) {
    HeadlessEngine h;
    auto& t = h.scene().CreateObject("t").AddComponent<Timeline>();
    Time::setTimeScale(0);
    t.StartCoroutine(t.realtime());
    t.StartCoroutine(t.child());
    h.seconds(1);
    Time::setTimeScale(1);
    EXPECT_EQ(t.marks.size(), 1u);
    EXPECT_EQ(t.marks[0].substr(0, 5), "real@");
}

TEST(Routine, StopsWithTheComponentAndOnRequest) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("t");
    auto& t = o.AddComponent<Timeline>();
    int a = 0, b = 0;
    RoutineHandle ha = t.StartCoroutine(t.forever(&a));
    t.StartCoroutine(t.forever(&b));
    h.frames(3);
    EXPECT_EQ(a, 4);
    t.StopCoroutine(ha);
    h.frames(3);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);
    o.SetActive(false); // deactivation stops every routine of the object
    h.frames(3);
    EXPECT_EQ(b, 7);
    o.SetActive(true);
    EXPECT_FALSE(t.StartCoroutine(t.forever(&b)) == RoutineHandle{});
    h.scene().Destroy(&o);
    h.frames(3);
    EXPECT_EQ(b, 9); // ran once at start and once in the frame of destruction
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);
}

// Routines of several components interleaved, some ended by themselves, some stopped by hand, a parent
// waiting on its child: switching one object off stops its own (the child too) and no other, time after
// time.
TEST(Routine, DeactivationStopsExactlyTheObjectsOwnRoutines) {
    HeadlessEngine h;
    auto& oa = h.scene().CreateObject("a");
    auto& ob = h.scene().CreateObject("b");
    auto& a = oa.AddComponent<Timeline>();
    auto& b = ob.AddComponent<Timeline>();
    int ta = 0, tb = 0, tb2 = 0;
    for (int round = 0; round < 3; ++round) {
        a.StartCoroutine(a.child()); // ends by itself after 0.1 s
        b.StartCoroutine(b.forever(&tb));
        a.StartCoroutine(a.forever(&ta));
        RoutineHandle gone = b.StartCoroutine(b.forever(&tb2));
        a.StartCoroutine(a.parent()); // waits on a child of its own
        b.StopCoroutine(gone);
        h.frames(3);
        const int a0 = ta, b0 = tb, b20 = tb2;
        oa.SetActive(false);
        h.frames(10);
        EXPECT_EQ(ta, a0) << "round " << round;
        EXPECT_EQ(tb, b0 + 10 * (round + 1)) << "round " << round; // one more of b's every round
        EXPECT_EQ(tb2, b20) << "round " << round;
        EXPECT_EQ(h.engine().routines().runningCount(), size_t(round + 1)) << "round " << round;
        oa.SetActive(true);
    }
    ob.SetActive(false);
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);
    // Neither the lone child nor the parent's reached its mark: both were stopped before their 0.1 s.
    EXPECT_EQ(std::count_if(a.marks.begin(), a.marks.end(), [](auto& m) { return m.rfind("child", 0) == 0; }),
              0);
}

TEST(Routine, ARoutineMayDestroyItsOwnObjectOrStopItself) {
    struct Suicidal : Component {
        int after = 0;
        Routine selfDestroy() {
            co_await NextFrame{};
            scene().Destroy(&gameObject());
            co_await NextFrame{};
            ++after; // never reached: the object is gone before the next frame
        }
        Routine selfStop() {
            co_await NextFrame{};
            StopAllCoroutines();
            ++after; // runs on to the next wait, then ends
            co_await NextFrame{};
            ++after;
        }
    };
    HeadlessEngine h;
    auto& a = h.scene().CreateObject("a").AddComponent<Suicidal>();
    auto& b = h.scene().CreateObject("b").AddComponent<Suicidal>();
    Ref<Suicidal> ra(a);
    a.StartCoroutine(a.selfDestroy());
    b.StartCoroutine(b.selfStop());
    h.frames(4);
    EXPECT_FALSE(ra);
    EXPECT_EQ(b.after, 1);
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);
}

TEST(Routine, AnErrorInsideARoutineEndsOnlyThatRoutine) {
    struct Faulty : Component {
        Ref<GameObject> gone;
        int reached = 0;
        Routine use() {
            co_await NextFrame{};
            gone->name = "x"; // a dead reference
            ++reached;
        }
    };
    HeadlessEngine h;
    LogCapture logs;
    auto& f = h.scene().CreateObject("f").AddComponent<Faulty>();
    auto& victim = h.scene().CreateObject("victim");
    f.gone = Ref<GameObject>(victim);
    h.scene().Destroy(&victim);
    h.frames(1);
    f.StartCoroutine(f.use());
    h.frames(2);
    EXPECT_EQ(f.reached, 0);
    EXPECT_TRUE(logs.contains("routine stopped by an error"));
}

namespace {
// Routines that wait for game times of a few lengths (many end on the same frame, some this very frame),
// stop one another, start new ones and wait on children.
struct Crowd : Component {
    std::vector<std::string> log;
    std::vector<RoutineHandle> handles;
    uint64_t seed = 7;
    float next() {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        static constexpr float kWaits[] = {0, 1 / 60.0f, 0.05f, 0.1f, 0.1f, 0.25f};
        return kWaits[(seed >> 33) % 6];
    }
    Routine short_(int k) {
        co_await WaitForSeconds{next()};
        log.push_back("child" + std::to_string(k) + "@" + std::to_string(Time::frameCount()));
    }
    Routine member(int k) {
        for (int step = 0; step < 12; ++step) {
            co_await WaitForSeconds{next()};
            log.push_back(std::to_string(k) + "@" + std::to_string(Time::frameCount()));
            if (k % 7 == 3 && step == 2) StopCoroutine(handles[(k + 5) % handles.size()]);
            if (k % 5 == 1 && step == 4) handles.push_back(StartCoroutine(member(100 + k)));
            if (k % 4 == 2 && step == 6) co_await short_(k);
        }
    }
    Routine looker() {
        for (;;)
            co_await NextFrame{};
    }
    // Started in the frame's updates: a wait of no time is not over in the pass of that same frame.
    void Update() override {
        if (Time::frameCount() % 9 == 0) handles.push_back(StartCoroutine(member(300 + Time::frameCount())));
    }
};
} // namespace

// Most frames only game-time waits are due, and they are resumed without a look at the other routines:
// the order and the frames are those of a pass over every routine (forced here by one that waits a frame).
TEST(Routine, DueGameTimeWaitsResumeInTheOrderOfAFullPass) {
    auto play = [](bool everyFramePassed) {
        HeadlessEngine h;
        auto& c = h.scene().CreateObject("c").AddComponent<Crowd>();
        if (everyFramePassed) c.StartCoroutine(c.looker());
        for (int k = 0; k < 40; ++k)
            c.handles.push_back(c.StartCoroutine(c.member(k)));
        for (int f = 0; f < 240; ++f) {
            h.frames(1);
            if (f % 17 == 0) c.handles.push_back(c.StartCoroutine(c.member(200 + f))); // between frames
        }
        return c.log;
    };
    const auto passed = play(true), due = play(false);
    EXPECT_GT(passed.size(), 400u);
    EXPECT_EQ(passed, due);
}

// A long wait stopped again and again leaves its time behind on the heap of waits: those pile up no
// further than a few per running routine, and the waits that stand still end on time.
TEST(Routine, LongWaitsStoppedAgainAndAgainDoNotPileUp) {
    HeadlessEngine h;
    auto& t = h.scene().CreateObject("t").AddComponent<Timeline>();
    t.StartCoroutine(t.child()); // ends after 0.1 s
    for (int i = 0; i < 5000; ++i) {
        RoutineHandle w = t.StartCoroutine([]() -> Routine { co_await WaitForSeconds{1e6f}; }());
        t.StopCoroutine(w);
        if (i % 50 == 0) h.frames(1);
    }
    EXPECT_LT(RoutineScheduler::current()->gameTimeWaitsKept(), 200u);
    h.seconds(0.2f);
    ASSERT_EQ(t.marks.size(), 1u);
    EXPECT_EQ(t.marks[0].substr(0, 6), "child@");
}
