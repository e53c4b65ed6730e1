/*
 * Follows the track title through one whole showing and through a showing cut short, reading its
 * place, opacity and width at chosen times. Showing the object starts the run and hiding it ends
 * it; no other call is needed.
 */
#include "audio/BGMtextAnimation.h"
#include "platform/ui/Text.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>

namespace {
struct Title {
    HeadlessEngine h;
    GameObject* object;
    Text* text;
    Title() {
        auto& canvas = h.scene().CreateObject("Canvas", nullptr, true);
        object = &h.scene().CreateObject("BGM_Text", &canvas, true);
        // Must be set before the animation is added, which moves the title at once and takes this
        // place as home.
        object->transform().setAnchoredPosition({200, -40});
        text = &object->AddComponent<Text>();
        object->AddComponent<BGMtextAnimation>();
    }
    float x() const { return object->transform().anchoredPosition().x; }
    float scaleX() const { return object->transform().localScale().x; }
};
} // namespace

TEST(BGMtextAnimation, SlidesInStaysThreeSecondsDriftsOutAndHides) {
    Title t; // shown on creation, as playBGM shows it
    // Starts 150 left of home at 200 and ends 150 right of it, at 350.
    EXPECT_FLOAT_EQ(t.x(), 50);
    EXPECT_FLOAT_EQ(t.text->color().a, 0.1f);
    EXPECT_FLOAT_EQ(t.scaleX(), 1.2f);
    EXPECT_FLOAT_EQ(t.object->transform().anchoredPosition().y, -40);

    t.h.seconds(0.85f);
    EXPECT_FLOAT_EQ(t.x(), 200);
    EXPECT_FLOAT_EQ(t.text->color().a, 1);
    EXPECT_FLOAT_EQ(t.scaleX(), 1);
    t.h.seconds(2.9f); // 3.75 s: still home
    EXPECT_FLOAT_EQ(t.x(), 200);
    t.h.seconds(1); // drifting right and fading
    EXPECT_GT(t.x(), 200);
    EXPECT_LT(t.text->color().a, 1);
    EXPECT_TRUE(t.object->activeSelf());
    t.h.seconds(1.1f); // 5.85 s
    EXPECT_FALSE(t.object->activeSelf());
    EXPECT_FLOAT_EQ(t.x(), 350);
    EXPECT_FLOAT_EQ(t.text->color().a, 0);
    EXPECT_FLOAT_EQ(t.scaleX(), 1.2f);
}

TEST(BGMtextAnimation, HidingStopsItAndShowingAgainStartsOver) {
    Title t;
    t.h.seconds(0.4f);
    t.object->SetActive(false);
    float stoppedAt = t.x();
    t.h.seconds(1);
    EXPECT_FLOAT_EQ(t.x(), stoppedAt);
    t.object->SetActive(true);
    // 50 again, not 150 left of where it stopped: home is kept from the first showing.
    EXPECT_FLOAT_EQ(t.x(), 50);
    EXPECT_FLOAT_EQ(t.text->color().a, 0.1f);
    t.h.seconds(5.9f);
    EXPECT_FALSE(t.object->activeSelf()); // the whole 5.8 s again, then hidden
}
