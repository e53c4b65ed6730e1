#include "app/HeadlessPlayer.h"
#include "battle/SoulController.h"
#include "platform/core/Time.h"
#include "tests/scene/GameFixture.h"
#include <gtest/gtest.h>

namespace {
// Plays `seconds` of game time with the player touching the screen before every frame.
void play(GameFixture& g, HeadlessPlayer& player, double seconds) {
    const double end = Time::unscaledTimeAsDouble() + seconds;
    while (Time::unscaledTimeAsDouble() + 1e-9 < end) {
        player.beforeFrame(Time::unscaledTimeAsDouble());
        g.frames(1);
    }
}

// Right after a new stage, a monster the hero cannot beat: the stage stands still from now on.
void stallTheLife(GameFixture& g, HeadlessPlayer& player) {
    const int stage = g.manager().now_stage;
    for (int i = 0; i < 6000 && g.manager().now_stage == stage; ++i)
        play(g, player, 1.0 / 60);
    ASSERT_NE(g.manager().now_stage, stage);
    g.monster().status.hp = g.monster().status.max_hp = 1e12;
    g.monster().status.atk = 0;
}

// An auto player who spends its diamonds on limit breaks.
PlayerProfile limitBreakBuyer() {
    PlayerProfile p;
    p.name = "test";
    p.autoMode = true;
    p.buyLimitBreaks = true;
    return p;
}
} // namespace

TEST(HeadlessPlayer, AStalledLifeIsEndedThroughTheForcedButtonAndItsConfirmation) {
    GameFixture g(3);
    GameScene::setAutoMode(true);
    PlayerProfile p;
    p.name = "test";
    p.autoMode = true;
    p.forceTenseiAfterStall = 20;
    HeadlessPlayer player(g.engine().backend(), p, 3);
    play(g, player, 120); // the tutorial life ends by itself, and auto mode starts the next
    ASSERT_FALSE(g.manager().is_tutorial);
    const int lives = g.manager().tensei_num;
    ASSERT_NO_FATAL_FAILURE(stallTheLife(g, player));
    g.manager().diamond_num = 15;
    play(g, player, 18);
    EXPECT_EQ(g.manager().forced_tensei_num, 0) << "not stalled long enough yet";
    play(g, player, 30);
    EXPECT_EQ(g.manager().forced_tensei_num, 1);
    EXPECT_EQ(player.forcedTenseiTaps(), 1);
    EXPECT_EQ(g.manager().diamonds_spent, 10);
    EXPECT_EQ(g.manager().tensei_num, lives + 1);
    EXPECT_EQ(g.manager().now_stage <= 3, true) << "the new life starts again from stage 1";
}

TEST(HeadlessPlayer, AStalledLifeKeepsWhatTheForcedReincarnationCostsAndSpendsTheRest) {
    GameFixture g(3);
    GameScene::setAutoMode(true);
    PlayerProfile p = limitBreakBuyer();
    p.forceTenseiAfterStall = 20;
    HeadlessPlayer player(g.engine().backend(), p, 3);
    play(g, player, 120);
    ASSERT_FALSE(g.manager().is_tutorial);
    ASSERT_NO_FATAL_FAILURE(stallTheLife(g, player));
    play(g, player, 12); // stalled past half the limit: the player now saves for the forced reincarnation
    ASSERT_EQ(g.manager().forced_tensei_num, 0);
    const int bought = g.manager().limit_breaks_bought;
    g.manager().diamond_num = 25;
    play(g, player, 30);
    EXPECT_EQ(g.manager().limit_breaks_bought, bought + 1) << "15 diamonds were more than it had to keep";
    EXPECT_EQ(g.manager().forced_tensei_num, 1);
    EXPECT_EQ(g.manager().diamond_num, 5);
}

TEST(HeadlessPlayer, WithoutDiamondsAStalledLifeWaitsAndBattleTapsKeepTheirRate) {
    GameFixture g(4);
    PlayerProfile p;
    p.name = "test";
    p.tapRate = 2;
    p.forceTenseiAfterStall = 1;
    HeadlessPlayer player(g.engine().backend(), p, 4);
    play(g, player, 30); // the tutorial's stage 1 never falls, but it is not a life to force
    EXPECT_EQ(player.battleTaps(), 60);
    EXPECT_EQ(g.manager().forced_tensei_num, 0);
}

TEST(HeadlessPlayer, BuysLimitBreaksThroughTheMenusAndGoesBackToTheBattle) {
    GameFixture g(5);
    GameScene::setAutoMode(true);
    PlayerProfile p = limitBreakBuyer();
    HeadlessPlayer player(g.engine().backend(), p, 5);
    play(g, player, 120); // past the tutorial: the hero has a soul (the first life's character)
    ASSERT_FALSE(g.manager().is_tutorial);
    ASSERT_GE(g.manager().soul_list.size(), 1u);
    const int heroBreaks = g.hero().status.break_through;
    int soulBreaks = 0;
    for (auto& [id, soul] : g.manager().soul_list)
        soulBreaks += soul->status.break_through;
    g.manager().diamond_num = 30;
    play(g, player, 30);
    EXPECT_EQ(g.manager().limit_breaks_bought, 3);
    EXPECT_EQ(g.manager().diamonds_spent, 30);
    int soulBreaksNow = 0;
    for (auto& [id, soul] : g.manager().soul_list)
        soulBreaksNow += soul->status.break_through;
    EXPECT_EQ(g.hero().status.break_through - heroBreaks + soulBreaksNow - soulBreaks, 3);
    EXPECT_GT(soulBreaksNow, soulBreaks) << "the least broken character first: the soul, not the hero";
    EXPECT_FALSE(g.scene().Find("StatusWindow") || g.scene().Find("SoulListWindow"))
        << "the menu window is closed again";
}

TEST(HeadlessPlayer, PressesTheMenusAsOftenAsItsProfileSays) {
    // The same game and diamonds, two players who differ only in the pause between two presses.
    auto boughtIn = [](float gap, double seconds) {
        GameFixture g(5);
        GameScene::setAutoMode(true);
        PlayerProfile p = limitBreakBuyer();
        p.pressGap = gap;
        HeadlessPlayer player(g.engine().backend(), p, 5);
        play(g, player, 120);
        const int before = g.manager().limit_breaks_bought;
        g.manager().diamond_num = 200;
        play(g, player, seconds);
        return g.manager().limit_breaks_bought - before;
    };
    const int slow = boughtIn(0.5f, 10), quick = boughtIn(0.25f, 10);
    EXPECT_GE(slow, 8) << "about two presses a limit break, the windows' tabs included";
    EXPECT_GE(quick, 2 * slow - 2) << "slow " << slow << ", quick " << quick;
    EXPECT_LE(quick, 20) << "no more than the diamonds pay for";
}
