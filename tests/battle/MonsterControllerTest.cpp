#include "battle/BattleGacha.h"
#include "platform/core/Random.h"
#include "tests/scene/GameFixture.h"
#include <gtest/gtest.h>

namespace {
// Pins a new monster's draws: its attack, defence and wait in turn, and its hit points, told from the
// other whole-number draws (the picture, where the stage row leaves it open) by the start of their range.
class MonsterDraws : public ScriptedRandom {
public:
    MonsterDraws(int hpFrom, int hp) : ScriptedRandom(3), hpFrom_(hpFrom), hp_(hp) {}
    int range(int min, int max) override {
        if (min != hpFrom_) return ScriptedRandom::range(min, max);
        ++hpDraws;
        return hp_;
    }
    int hpDraws = 0;

private:
    int hpFrom_, hp_;
};
} // namespace

// A new monster's statistics by the kind of its stage, with the draws pinned: a boss multiplies and
// rounds (halves to even), a strong monster too, a normal one keeps its fractional attack and defence
// and has at least three seconds of wait.
TEST(MonsterController, StatsFollowTheKindOfTheStage) {
    struct Case {
        int stage;
        float atkDraw, defDraw;
        int hpDraw;
        float spdDraw; // drawn by a normal monster only
        double atk, def, hp;
        float spd;
        int maxAttacks;
        float weights; // normal 100, and heal 5 for a strong monster or a boss
        bool boss, strong;
    };
    const Case cases[] = {
        // Stage 1: a = 1; hp 11 × 0.8 in single precision is 8.8, shown as 9.
        {1, 3.75f, 1.5f, 11, 7.25f, 3.75, 1.5, 9, 7.25f, 1, 100, false, false},
        // Stage 47: a = 68; a wait drawn below three seconds becomes three.
        {47, 250.5f, 100.25f, 12001, 1.0f, 250.5, 100.25, 9601, 3.0f, 1, 100, false, false},
        // Stage 5 (strong): a = 6; hp 103 × 1.5 = 154.5 rounds to the even 154.
        {5, 22.5f, 10.0f, 103, 0, 27, 12, 154, 4.0f, 2, 105, false, true},
        // Stage 10 (boss): a = 15; def 18 × 1.25 = 22.5 rounds to the even 22.
        {10, 60.0f, 18.0f, 601, 0, 78, 22, 1202, 3.0f, 3, 105, true, false},
        // Stage 30 (boss): a = 45; def 58 × 1.25 = 72.5 rounds to the even 72.
        {30, 170.0f, 58.0f, 7000, 0, 221, 72, 14000, 3.0f, 3, 105, true, false},
    };
    for (const Case& c : cases) {
        GameFixture g;
        g.frames(1);
        g.manager().now_stage = c.stage;
        const int st = c.stage;
        const int hpFrom = st * ((st / 10) * 30 + (st / 5) * 10 + 10);
        auto scripted = std::make_unique<MonsterDraws>(hpFrom, c.hpDraw);
        scripted->pushFloat(c.atkDraw);
        scripted->pushFloat(c.defDraw);
        if (!c.boss && !c.strong) scripted->pushFloat(c.spdDraw);
        MonsterDraws* script = scripted.get();
        auto previous = Random::setSource(std::move(scripted));
        g.monster().init();
        EXPECT_EQ(script->pendingFloats(), 0u) << "stage " << c.stage;
        EXPECT_EQ(script->hpDraws, 1) << "stage " << c.stage;
        Random::setSource(std::move(previous));

        const Chara_Status& s = g.monster().status;
        EXPECT_DOUBLE_EQ(s.atk, c.atk) << "stage " << c.stage;
        EXPECT_DOUBLE_EQ(s.def, c.def) << "stage " << c.stage;
        EXPECT_DOUBLE_EQ(s.hp, c.hp) << "stage " << c.stage;
        EXPECT_DOUBLE_EQ(s.max_hp, c.hp) << "stage " << c.stage;
        EXPECT_FLOAT_EQ(s.spd, c.spd) << "stage " << c.stage;
        EXPECT_EQ(g.monster().is_boss, c.boss) << "stage " << c.stage;
        EXPECT_EQ(g.monster().is_strong, c.strong) << "stage " << c.stage;
        EXPECT_EQ(g.monsterGacha().max_attack_num, c.maxAttacks) << "stage " << c.stage;
        EXPECT_FLOAT_EQ(g.monsterGacha().all_rand_num, c.weights) << "stage " << c.stage;
        EXPECT_FLOAT_EQ(g.monster().gauge_amount, 1.0f) << "stage " << c.stage;
    }
}
