/*
 * Opens the status window and compares its texts, stars and limit break button with the hero's
 * status and the bonuses in GameManager. Values changed directly are given a second to appear,
 * while a limit break made with the button must show straight away.
 */
#include "ui/StatusWindow.h"
#include "game/GenkaitoppaButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/ui/MenuFixture.h"
#include <gtest/gtest.h>

TEST(StatusWindow, ShowsTheHeroInTheWindowsFormats) {
    MenuFixture g;
    g.frames(1);
    CharaController& hero = g.hero();
    GameObject& w = g.open("StatusTab", "StatusWindow");
    StatusWindow& sw = *w.GetComponent<StatusWindow>();
    // A reference to the hero's live status, so the later checks through cs see the values changed
    // further down.
    const Chara_Status& cs = hero.status;
    EXPECT_EQ(sw.name->getText(), cs.name);
    EXPECT_EQ(sw.lv->getText(), "Lv " + std::to_string(cs.level));
    EXPECT_EQ(sw.active->getText(), "全員のATKの2.00倍の攻撃");
    EXPECT_EQ(sw.spd->getText(), "SPD:" + NumberFormat::fixed(cs.spd, 1) + " - 0.00 秒");
    EXPECT_EQ(sw.passive->getText(), "全員のSPDを-0.00秒(最大-3秒）");
    EXPECT_FALSE(sw.genkai->gameObject().activeSelf()) << "no limit break: no +0";
    EXPECT_FALSE(sw.genkai_window->activeSelf());
    EXPECT_TRUE(sw.stand->sprite != nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sw.stars[i]->activeSelf(), i <= cs.rare);

    // Large numbers and bonuses in their forms; the texts follow within a second.
    GameManager& gm = g.manager();
    hero.status.max_hp = 2e15;
    hero.status.level = 12;
    gm.passive_skill_spd = 0.06f;
    // The skill's base factor of 2.00 plus 0.125 gives 2.125, a tie at two decimals that must come
    // out as 2.13.
    gm.passive_skill_skill_dmg = 0.125f;
    gm.passive_skill_hp = 30;
    g.advanceSeconds(1.1f);
    EXPECT_EQ(sw.mhp->getText(), "MHP:2E+15 + 30");
    EXPECT_EQ(sw.lv->getText(), "Lv 12");
    EXPECT_EQ(sw.spd->getText(), "SPD:" + NumberFormat::fixed(cs.spd, 1) + " - 0.06 秒");
    EXPECT_EQ(sw.active->getText(), "全員のATKの2.13倍の攻撃") << "2.125 rounds away from zero";
}

TEST(StatusWindow, TheHerosLimitBreakCostsTenAndRewritesTheWindowAtOnce) {
    MenuFixture g;
    g.frames(1);
    GameManager& gm = g.manager();
    // Exactly the price, so the break is just affordable and leaves 0, which then disables the
    // button.
    gm.diamond_num = 10;
    GameObject& w = g.open("StatusTab", "StatusWindow");
    StatusWindow& sw = *w.GetComponent<StatusWindow>();
    Button& button = *sw.genkai_button->button;
    g.frames(1);
    ASSERT_TRUE(button.interactable());
    // click() runs only two frames, far less than the second the regular refresh may take, so the
    // new texts must come from the press itself.
    g.click(button.gameObject());
    EXPECT_EQ(gm.diamond_num, 0);
    EXPECT_EQ(g.hero().status.break_through, 1);
    EXPECT_TRUE(sw.genkai->gameObject().activeSelf());
    EXPECT_EQ(sw.genkai->getText(), "+1");
    EXPECT_EQ(sw.passive->getText(), "全員のSPDを-0.03秒(最大-3秒）");
    EXPECT_EQ(sw.mhp->getText(), "MHP:" + NumberFormat::general(g.hero().status.getMHPGenkai()) + " + 0");
    g.frames(1);
    EXPECT_FALSE(button.interactable());
    EXPECT_TRUE(std::filesystem::exists(g.dataDir() / "0001.kvf"));
    EXPECT_TRUE(std::filesystem::exists(g.dataDir() / "0000.kvf"));
}
