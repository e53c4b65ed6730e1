/*
 * Tests the rule that one component of a type is the shared instance: the first to be created
 * keeps the place, a later one is removed, and Instance() can still find one that never
 * registered. Keeper is the smallest such component and counts its own creation calls.
 */
#include "data/SingletonComponent.h"
#include "platform/core/Log.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

namespace {
struct Keeper : SingletonComponent<Keeper> {
    int created = 0;
    void Awake() override {
        SingletonComponent<Keeper>::Awake();
        ++created; // the own creation steps run whatever the registration said
    }
};
} // namespace

TEST(SingletonComponent, TheFirstOneStaysAndASecondIsRemoved) {
    HeadlessEngine h;
    GameObject& a = h.scene().CreateObject("a");
    Keeper& first = a.AddComponent<Keeper>();
    GameObject& b = h.scene().CreateObject("b");
    Keeper& second = b.AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), &first);
    // Read before the next frame, because the removal happens during it and the reference is dead
    // afterwards.
    EXPECT_EQ(second.created, 1);
    h.frames(1);
    EXPECT_EQ(b.GetComponent<Keeper>(), nullptr); // the component went, its object stayed
    EXPECT_TRUE(b.alive());
    EXPECT_EQ(Keeper::Instance(), &first);
}

TEST(SingletonComponent, TheInstanceIsFoundAgainAfterTheRegisteredOneIsGone) {
    HeadlessEngine h;
    GameObject& a = h.scene().CreateObject("a");
    a.AddComponent<Keeper>();
    h.scene().Destroy(&a);
    h.frames(1);
    GameObject& c = h.scene().CreateObject("c");
    h.scene().BeginLoad(); // attached without its creation call, so it never registered itself
    Keeper& later = c.AddComponent<Keeper>();
    // Destroying the first Keeper left no registered one, so Instance() has to find this one in
    // the scene.
    EXPECT_EQ(Keeper::Instance(), &later);
    h.scene().EndLoad();
}

TEST(SingletonComponent, AMissingOneLogsItsTypeEachTimeAndGivesNone) {
    HeadlessEngine h;
    LogCapture log;
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_EQ(Keeper::Instance(), nullptr);
    // Two calls give two lines, so the message is not held back after the first.
    EXPECT_EQ(log.count("Keeper をアタッチしているGameObjectはありません"), 2);
}
