/*
 * Follows the skill button through its cycle inside the full game fixture: it charges for ninety
 * seconds, becomes pressable, and a press in battle strikes the monster and starts the charge
 * again. The tests steer it with the manager's wait flag, the two gacha flags and simulated taps.
 * They read the outcome from the gauge, the button, the effect and cut-in objects and the
 * monster's hp.
 */
#include "battle/SkillButton.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/scene/GameFixture.h"
#include <gtest/gtest.h>

namespace {
struct SkillControls {
    SkillButton* skill = nullptr;
    Button* button = nullptr;
    Image* gauge = nullptr;
};

// A pointer stays null when its object or component is not found, so callers assert the ones they
// need before using them.
SkillControls controls(GameFixture& g) {
    SkillControls c;
    if (GameObject* o = g.scene().Find("SkillButton")) {
        c.skill = o->GetComponent<SkillButton>();
        c.button = o->GetComponent<Button>();
        if (c.skill) c.gauge = c.skill->slider.get();
    }
    return c;
}

// A finger on the button, as a player presses it.
void press(GameFixture& g, GameObject& o) {
    // The backend takes taps in screen coordinates, so the world position goes through the main
    // camera first.
    Vector3 at = Camera::main()->WorldToScreenPoint(o.transform().position());
    g.engine().backend().tap({at.x, at.y});
    g.frames(2);
}
} // namespace

TEST(SkillButton, ChargesForNinetySecondsEvenWhileTheBattleWaits) {
    GameFixture g;
    g.frames(1);
    SkillControls c = controls(g);
    ASSERT_TRUE(c.skill && c.button && c.gauge);
    EXPECT_FALSE(c.button->interactable());
    EXPECT_FALSE(c.skill->effect->activeSelf());

    g.manager().is_game_wait = true; // a pause does not stop the charge
    // 45 of 90 seconds should read 0.5; the tolerance of 0.01 is worth 0.9 seconds of charge.
    g.advanceSeconds(45);
    EXPECT_NEAR(c.gauge->fillAmount(), 0.5f, 0.01f);
    EXPECT_FALSE(c.button->interactable());
    EXPECT_FALSE(c.skill->effect->activeSelf());

    // 45 + 45.1 = 90.1 seconds in all, slightly past full, so rounding over many frames cannot
    // leave the charge just short.
    g.advanceSeconds(45.1f);
    EXPECT_TRUE(c.button->interactable());
    EXPECT_TRUE(c.skill->effect->activeSelf());
    EXPECT_EQ(c.gauge->fillAmount(), 1.0f);
}

TEST(SkillButton, APressInAPauseDoesNothingAPressInBattleStrikesAndChargesAgain) {
    GameFixture g;
    g.frames(1);
    g.manager().is_tutorial = false; // tutorial hits do no damage
    SkillControls c = controls(g);
    ASSERT_TRUE(c.skill && c.button);
    g.heroGacha().is_gacha_play = false;
    g.monsterGacha().is_gacha_play = false;
    g.manager().is_game_wait = true;
    g.advanceSeconds(90.1f);
    ASSERT_TRUE(c.button->interactable());

    press(g, c.skill->gameObject());
    EXPECT_FALSE(c.skill->cutin->activeSelf());
    EXPECT_TRUE(c.button->interactable());

    g.manager().is_game_wait = false;
    g.heroGacha().is_gacha_play = false;
    g.monsterGacha().is_gacha_play = false;
    const double hp = g.monster().status.hp;
    press(g, c.skill->gameObject());
    EXPECT_TRUE(c.skill->cutin->activeSelf());
    EXPECT_FALSE(c.skill->effect->activeSelf());
    EXPECT_FALSE(c.button->interactable());
    // wait_time is back near 90 after the strike; press() has already run two frames, hence the
    // margin of 0.1.
    EXPECT_GT(c.skill->wait_time, 89.9f);

    g.advanceSeconds(2); // the cut-in plays, then the skill lands
    EXPECT_FALSE(c.skill->cutin->activeSelf());
    EXPECT_LT(g.monster().status.hp, hp);
    EXPECT_FALSE(c.button->interactable()); // charging again
}
