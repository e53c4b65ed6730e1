/*
 * Taps, holds and locks buttons on a test canvas and checks which clicks reach the listeners and
 * which tint the image shows. The tests each build their own UiFixture with a 200 × 100 button box
 * at the canvas centre, then send fingers to it or call Press and Invoke directly. Where a test
 * posts raw finger events, it runs a frame after each one before it checks or posts more, so the
 * button has had a frame to react.
 */
#include "platform/ui/Button.h"
#include "platform/core/Log.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/RenderSystem.h"
#include "tests/platform/UiFixture.h"
#include <gtest/gtest.h>

namespace {
struct Counter : Component {
    int presses = 0;
    void onPress() { ++presses; }
};

// A button in the middle of the canvas that counts its clicks.
struct CountingButton {
    // Declared before image, whose initialiser reads b: members are set up in this order, whatever
    // the initialiser list says.
    Button& b;
    Image* image;
    int clicks = 0;
    explicit CountingButton(UiFixture& ui)
        : b(ui.box("b", {0, 0}, {200, 100}).AddComponent<Button>()),
          image(b.gameObject().GetComponent<Image>()) {
        // The listener holds this, so the struct has to stay where it was built; a copy would
        // leave the clicks counted in the first one.
        b.onClick.AddListener([this] { ++clicks; });
    }
};
} // namespace

TEST(Button, ATapOnItCallsItsListenersOnceAndATapBesideItDoesNot) {
    UiFixture ui;
    auto& b = ui.box("b", {0, 0}, {200, 100}).AddComponent<Button>();
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    // The box reaches x -100..100 and y -50..50: {90, 40} is just inside, {120, 0} misses by 20
    // and {0, 60} by 10.
    ui.tap({90, 40});
    EXPECT_EQ(clicks, 1);
    ui.tap({120, 0});
    ui.tap({0, 60});
    EXPECT_EQ(clicks, 1);
}

TEST(Button, LockedButtonsIgnoreFingersButTheirListenersCanStillBeInvoked) {
    UiFixture ui;
    auto& o = ui.box("b", {0, 0}, {200, 100});
    auto& b = o.AddComponent<Button>();
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });

    b.setInteractable(false);
    ui.tap({0, 0});
    // Press obeys the lock just as a finger does; only Invoke, below, goes past it.
    b.Press();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b.currentState(), Selectable::State::Disabled);
    b.onClick.Invoke(); // what the auto mode does: everything bound runs
    EXPECT_EQ(clicks, 1);

    b.setInteractable(true);
    // The button's own flag is on again here, so what stops the next tap is the group on its
    // parent canvas.
    auto& group = ui.canvasObject->AddComponent<CanvasGroup>();
    group.interactable = false;
    ui.tap({0, 0});
    EXPECT_EQ(clicks, 1);
    group.interactable = true;
    b.Press();
    ui.tap({0, 0});
    // One from Invoke, one from Press and one from the last tap.
    EXPECT_EQ(clicks, 3);
}

TEST(Button, PressedLookWhileTheFingerIsDownAndNoClickWhenItLeavesTheButton) {
    UiFixture ui;
    CountingButton c(ui);

    // Raw events instead of tap, so that the state can be read between down and up.
    ui.h.backend().fingerDown(0, ui.screen({0, 0}));
    ui.h.frames(1);
    EXPECT_TRUE(c.b.isPressed());
    EXPECT_EQ(c.image->stateTint(), c.b.colors.pressedColor);
    // The right edge is at x 100, so the finger is 300 units outside when it lifts.
    ui.h.backend().fingerMove(0, ui.screen({400, 0}));
    ui.h.frames(1);
    ui.h.backend().fingerUp(0, ui.screen({400, 0}));
    ui.h.frames(1);
    EXPECT_EQ(c.clicks, 0);
    EXPECT_FALSE(c.b.isPressed());
    EXPECT_EQ(c.image->stateTint(), c.b.colors.normalColor);
}

TEST(Button, AHandlerOfADestroyedComponentIsNotCalled) {
    UiFixture ui;
    auto& b = ui.box("b", {0, 0}, {200, 100}).AddComponent<Button>();
    // The counter sits on an object of its own, so it can be destroyed while the button lives on.
    auto& window = ui.h.scene().CreateObject("window");
    auto& counter = window.AddComponent<Counter>();
    b.onClick.AddListener(counter, &Counter::onPress);
    ui.tap({0, 0});
    EXPECT_EQ(counter.presses, 1);
    // counter must not be read after this; the checks below ask the button alone.
    ui.h.scene().Destroy(&window);
    ui.h.frames(1);
    EXPECT_EQ(b.onClick.listenerCount(), 0);
    ui.tap({0, 0}); // must not reach the destroyed counter
    b.onClick.Invoke();
}

TEST(Button, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    UiFixture ui;
    auto& b = ui.box("b", {0, 0}, {200, 100}).AddComponent<Button>();
    int after = 0;
    // Added before the counting listener on purpose: if the exception ended the round of calls,
    // after would stay 0.
    b.onClick.AddListener([] { throw MissingReference("no window"); });
    b.onClick.AddListener([&] { ++after; });
    LogCapture log;
    b.Press();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.contains("no window"));
}

// While nothing is drawn a button's look sleeps (only the renderer reads it); a group locking it
// meanwhile shows on the first frame drawn again, and a finger still works it.
TEST(Button, ItsLookSleepsUnseenAndIsRightOnTheFirstFrameDrawnAgain) {
    UiFixture ui;
    CountingButton c(ui);
    // Set through a static call, not on the fixture, so the test switches it back itself. The
    // checks in between are EXPECT, which go on after a failure and so still reach the reset.
    RenderSystem::setVisibilityOnly(true);
    ui.h.frames(2);
    EXPECT_TRUE(c.b.asleep());
    ui.tap({0, 0});
    EXPECT_EQ(c.clicks, 1);
    auto& group = ui.canvasObject->AddComponent<CanvasGroup>();
    group.interactable = false;
    ui.h.frames(3);
    EXPECT_EQ(c.image->stateTint(), c.b.colors.normalColor) << "not drawn: the look waits";
    RenderSystem::setVisibilityOnly(false);
    ui.h.frames(1);
    EXPECT_FALSE(c.b.asleep());
    EXPECT_EQ(c.image->stateTint(), c.b.colors.disabledColor);
    // Awake again, the look follows a change of the group within one frame.
    group.interactable = true;
    ui.h.frames(1);
    EXPECT_EQ(c.image->stateTint(), c.b.colors.normalColor);
}
