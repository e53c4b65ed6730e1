/*
 * Checks how the hero's hit points, gauge and floating numbers answer damage and healing. Each
 * test builds its own GameFixture, a new one for every case, then readyHero sets known points and
 * clears the screen, and takeNumbers reads what the action shows. That order matters, since a
 * number left from before would be read along with the new ones.
 */
#include "data/Game_Parameter.h"
#include "platform/ui/Text.h"
#include "tests/scene/GameFixture.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Every floating number on screen, then hands them back to the pool so the next action shows its own.
std::vector<std::string> takeNumbers(GameFixture& g) {
    std::vector<std::string> out;
    GameObject* layer = g.hero().DamageObj.get();
    // Without a layer the loop never runs and the result is empty. Inactive children are skipped
    // because they are numbers already handed back.
    for (int i = 0; layer && i < layer->childCount(); ++i) {
        GameObject* o = layer->child(i);
        if (!o->activeSelf()) continue;
        if (auto* t = o->GetComponentInChildren<Text>()) out.push_back(t->getText());
        o->SetActive(false);
    }
    return out;
}

// A hero of known hit points, with the roulettes held so nothing else hits.
void readyHero(GameFixture& g, double maxHp, double hp) {
    g.frames(1);
    g.heroGacha().is_gacha_play = false;
    g.monsterGacha().is_gacha_play = false;
    g.hero().max_hp = maxHp;
    g.hero().status.hp = hp;
    takeNumbers(g);
}
} // namespace

TEST(CharaController, DamageRoundsUpAndStopsAtZero) {
    struct Case {
        double dmg;
        double hpAfter;
        const char* shown;
    };
    // 10.2 rounds up to 11 and leaves 89 of 100. 250.5 shows its full 251 although only 100 points
    // were there to lose.
    for (auto [dmg, hpAfter, shown] :
         {Case{10.0, 90, "10"}, {10.2, 89, "11"}, {0.01, 99, "1"}, {250.5, 0, "251"}}) {
        GameFixture g;
        readyHero(g, 100, 100);
        g.hero().damage(dmg, {0, 0, 0});
        EXPECT_DOUBLE_EQ(g.hero().status.hp, hpAfter) << "damage " << dmg;
        EXPECT_EQ(takeNumbers(g), std::vector<std::string>{shown}) << "damage " << dmg;
        EXPECT_FLOAT_EQ(g.hero().gauge_amount, static_cast<float>(hpAfter / 100)) << "damage " << dmg;
        EXPECT_EQ(g.hero().isDead(), hpAfter == 0) << "damage " << dmg;
        EXPECT_EQ(g.hero().hp_text->getText(), std::to_string(static_cast<int>(hpAfter)));
    }
}

TEST(CharaController, AHealIsATenthOfTheMaximumPlusTheBonusRoundedUpAndCapped) {
    struct Case {
        double maxHp, hp;
        int bonus;
        double hpAfter;
        const char* shown; // the full amount, even when the bar is capped
    };
    // A maximum of 95 with bonus 3 gives 9.5 + 3 = 12.5, rounded up once to 13: from 50 that makes
    // 63, from 90 it stops at 95.
    for (auto [maxHp, hp, bonus, hpAfter, shown] :
         {Case{100, 50, 0, 60, "10"}, {101, 50, 0, 61, "11"}, {95, 50, 3, 63, "13"}, {95, 90, 3, 95, "13"}}) {
        GameFixture g;
        readyHero(g, maxHp, hp);
        g.manager().passive_skill_heal = bonus;
        g.hero().heal();
        EXPECT_DOUBLE_EQ(g.hero().status.hp, hpAfter) << "max " << maxHp << " bonus " << bonus;
        EXPECT_EQ(takeNumbers(g), std::vector<std::string>{shown}) << "max " << maxHp << " bonus " << bonus;
    }
}

TEST(CharaController, ADeadHeroIsNotHealedAndStaysAtZeroWhenHit) {
    GameFixture g;
    readyHero(g, 100, 5);
    g.hero().damage(7, {0, 0, 0});
    ASSERT_TRUE(g.hero().isDead());
    g.hero().heal();
    g.hero().damage(3, {0, 0, 0});
    EXPECT_EQ(g.hero().status.hp, 0);
}
