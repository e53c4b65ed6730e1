#include "platform/core/TypeCasts.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include <gtest/gtest.h>
#include <thread>

namespace {
struct Hears {
    virtual ~Hears() = default;
    int heard = 0;
};
struct Plain : Component {};
struct Listener : Component, Hears {}; // Hears sits after Component: its part is at an offset
struct Louder : Listener {};
struct Left : Hears {};
struct Right : Hears {};
struct Both : Component, Left, Right {}; // two Hears parts: a dynamic_cast to it gives none
} // namespace

// The remembered answer is the dynamic_cast's, for every class and every time it is asked, whatever
// was asked before.
TEST(TypeCasts, RememberedAnswersAreTheDynamicCastsOwn) {
    Plain plain;
    Listener listener;
    Louder louder;
    Both both;
    Component* all[] = {&plain, &listener, &louder, &both, &louder, &plain};
    for (int round = 0; round < 2; ++round)
        for (Component* c : all) {
            EXPECT_EQ(TypeCasts::cast<Hears>(c), dynamic_cast<Hears*>(c));
            EXPECT_EQ(TypeCasts::cast<Listener>(c), dynamic_cast<Listener*>(c));
            EXPECT_EQ(TypeCasts::cast<Left>(c), dynamic_cast<Left*>(c));
            EXPECT_EQ(TypeCasts::cast<Component>(c), c);
        }
    EXPECT_NE(TypeCasts::cast<Hears>(&listener), nullptr);
    EXPECT_NE(static_cast<void*>(TypeCasts::cast<Hears>(&listener)), static_cast<void*>(&listener));
    EXPECT_EQ(TypeCasts::cast<Hears>(static_cast<Component*>(&both)), nullptr); // ambiguous
    Hears* heard = &louder; // asked through a part that is not at the object's start, after the above
    EXPECT_EQ(TypeCasts::cast<Listener>(heard), dynamic_cast<Listener*>(heard));
    EXPECT_EQ(TypeCasts::cast<Component>(heard), dynamic_cast<Component*>(heard));
    EXPECT_EQ(TypeCasts::cast<Hears>(static_cast<Component*>(nullptr)), nullptr);
    std::thread([&] { EXPECT_EQ(TypeCasts::cast<Hears>(&louder), dynamic_cast<Hears*>(&louder)); }).join();
}

TEST(TypeCasts, AnObjectFindsAComponentByAnyOfItsClasses) {
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    o.AddComponent<Plain>();
    Louder& louder = o.AddComponent<Louder>();
    EXPECT_EQ(o.GetComponent<Hears>(), static_cast<Hears*>(&louder));
    EXPECT_EQ(o.GetComponent<Listener>(), &louder);
    EXPECT_EQ(o.GetComponents<Component>().size(), 2u);
    EXPECT_EQ(o.GetComponent<Both>(), nullptr);
}
