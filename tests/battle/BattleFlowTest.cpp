#include "battle/EffectManager.h"
#include "battle/ExpBallController.h"
#include "battle/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/scene/GameFixture.h"
#include <cstring>
#include <gtest/gtest.h>

namespace {
EffectManager& effects(GameFixture& g) {
    return *g.scene().FindWithTag("Manager")->GetComponent<EffectManager>();
}

// Stops both roulettes so a test drives the attacks itself.
void holdRoulettes(GameFixture& g) {
    g.heroGacha().is_gacha_play = false;
    g.monsterGacha().is_gacha_play = false;
}

std::vector<double> ballValues(GameFixture& g) {
    std::vector<double> out;
    for (auto* b : g.scene().FindObjectsOfType<ExpBallController>(true))
        out.push_back(b->exp);
    return out;
}
} // namespace

TEST(Battle, ANewGameStartsTheTutorialLifeFromTheStartingRow) {
    GameFixture g;
    g.frames(1);
    EXPECT_EQ(g.hero().status.id, -1);
    EXPECT_TRUE(g.manager().is_tutorial);
    EXPECT_EQ(g.hero().status.hp, g.hero().max_hp);
    EXPECT_GT(g.hero().max_hp, 0);
    EXPECT_EQ(g.manager().now_stage, 1);
    EXPECT_EQ(g.monster().status.texutre_id, 0);
    EXPECT_GE(g.monster().status.hp, 8);
    EXPECT_LE(g.monster().status.hp, 15);
    EXPECT_EQ(g.monsterGacha().max_attack_num, 1);
    // The roulettes read the loaded fighters on their first frame.
    EXPECT_EQ(g.heroGacha().default_wait_time, g.hero().status.getSPDAll());
    EXPECT_EQ(g.heroGacha().all_rand_num, 110);
}

TEST(Battle, TutorialHitsDoNothingAndTheMonsterHitsForTen) {
    GameFixture g;
    g.frames(1);
    holdRoulettes(g);
    const double monsterHp = g.monster().status.hp;
    const double heroHp = g.hero().status.hp;
    effects(g).turnAttack();
    effects(g).skillEffect();
    g.advanceSeconds(0.6f);
    EXPECT_EQ(g.monster().status.hp, monsterHp);
    EXPECT_EQ(ballValues(g).size(), 0u); // no damage, no experience
    effects(g).enemyAttack();
    EXPECT_EQ(g.hero().status.hp, heroHp - 10);

    // Attacked until it falls: the battle pauses and the reincarnation window opens a second later.
    while (!g.hero().isDead())
        effects(g).enemyAttack();
    EXPECT_TRUE(g.manager().is_game_wait);
    EXPECT_EQ(g.hero().status.hp, 0);
    g.advanceSeconds(0.95f);
    EXPECT_FALSE(g.hero().tensei_window->activeSelf());
    g.advanceSeconds(0.1f);
    EXPECT_TRUE(g.hero().tensei_window->activeSelf());
    EXPECT_FALSE(g.hero().tutorial_window->activeSelf());
}

TEST(Battle, AStageCycleWaitsForTheDeathRoutineThenAdvances) {
    struct Case {
        int stage;
        float routine;
    };
    for (auto [stage, routine] : {Case{3, 0.6f}, Case{5, 0.6f}, Case{10, 4.0f}}) {
        GameFixture g;
        g.frames(1);
        holdRoulettes(g);
        g.manager().is_tutorial = false;
        g.manager().now_stage = stage;
        g.monster().init();
        g.frames(1);
        const int writesBefore = g.save().writes_param;
        g.monster().damage(g.monster().status.hp + 5, g.monster().transform().position(), false);
        EXPECT_TRUE(g.manager().is_game_wait) << stage;
        EXPECT_TRUE(g.monster().isDead());
        g.advanceSeconds(routine - 0.05f);
        EXPECT_EQ(g.manager().now_stage, stage) << stage;
        g.advanceSeconds(0.1f);
        EXPECT_EQ(g.manager().now_stage, stage + 1) << stage;
        EXPECT_EQ(g.manager().max_stage, stage + 1);
        EXPECT_FALSE(g.manager().is_game_wait);
        EXPECT_FALSE(g.monster().isDead());
        EXPECT_GT(g.save().writes_param, writesBefore);
        EXPECT_EQ(g.manager().stage_text->getText(), std::to_string(stage + 1));
    }
}

TEST(Battle, HitsAndDeathsDropTheirExperienceInWholeBalls) {
    GameFixture g;
    g.frames(1);
    holdRoulettes(g);
    g.manager().is_tutorial = false;
    g.monster().status.hp = 7;
    g.monster().damage(7, {0, 0, 0}, false); // one ball of 7, then death at stage 1: 10 in 3 balls
    g.advanceSeconds(0.3f);
    EXPECT_EQ(ballValues(g), (std::vector<double>{7, 3, 3, 3, 1}));

    // Every ball arrives and adds its experience to the hero.
    g.advanceSeconds(5);
    EXPECT_EQ(g.hero().status.exp, 17);
    EXPECT_EQ(g.manager().exp_dropped, 17);
    EXPECT_EQ(g.manager().exp_gained, 17);
    EXPECT_NEAR(g.manager().exp_bar->fillAmount(), 0.17f, 1e-6);
}

// Balls in the air give their experience in the first frame after the hero dies, however it died.
TEST(Battle, BallsInTheAirArriveAtOnceWhenTheHeroDies) {
    for (bool forced : {false, true}) {
        GameFixture g;
        g.frames(1);
        holdRoulettes(g);
        g.manager().is_tutorial = false;
        g.monster().status.hp = 7;
        g.monster().damage(7, {0, 0, 0}, false);
        g.advanceSeconds(0.5f);
        ASSERT_EQ(g.manager().exp_gained, 0) << forced;
        if (forced)
            g.hero().setIsDead(true); // as a forced reincarnation does
        else
            g.hero().deadChara();
        g.frames(1);
        EXPECT_EQ(g.manager().exp_gained, 17) << forced;
        EXPECT_EQ(g.hero().status.exp, 17) << forced;
    }
}

TEST(Battle, ExperienceLevelsUpOncePerCall) {
    GameFixture g;
    g.frames(1);
    CharaController& h = g.hero();
    const double atk = h.status.atk, maxHp = h.max_hp;
    h.addExp(250);
    EXPECT_EQ(h.status.level, 2);
    EXPECT_EQ(h.status.exp, 150);
    EXPECT_EQ(h.status.atk, atk + h.status.next_atk);
    EXPECT_EQ(h.max_hp, maxHp + h.status.next_hp);
    EXPECT_NEAR(h.max_exp, 100 * std::pow(2.0, 1.4), 1e-9);
    EXPECT_TRUE(h.level_up_effect->activeSelf());
    h.addExp(0);
    EXPECT_EQ(h.status.level, 2);
    EXPECT_EQ(g.manager().lv_text->getText(), "Lv 2");
    g.advanceSeconds(1.5f);
    EXPECT_FALSE(h.level_up_effect->activeSelf());
}

TEST(Battle, DiamondsAddOneEachWhenTheyArrive) {
    GameFixture g;
    g.frames(1);
    g.manager().dropDiamond(5);
    g.advanceSeconds(3.4f);
    EXPECT_EQ(g.manager().diamond_num, 0);
    g.advanceSeconds(0.6f);
    EXPECT_EQ(g.manager().diamond_num, 5);
    EXPECT_EQ(g.manager().diamond_text->getText(), "5");
    g.advanceSeconds(0.5f);
    EXPECT_FALSE(g.save().is_param_save); // requested and written
    EXPECT_EQ(ObjectPool::instance().countFor(g.manager().diamond_template), 5u);
}

TEST(Battle, ARouletteTurnDrawsThenLandsEveryAttackInOneFrame) {
    GameFixture g;
    g.frames(1);
    g.manager().is_tutorial = false;
    g.monsterGacha().is_gacha_play = false;
    g.monster().status.hp = g.monster().status.max_hp = 1e9;
    BattleGacha& r = g.heroGacha();
    r.default_wait_time = r.wait_time = 1.5f; // 90 frames
    auto scripted = std::make_unique<ScriptedRandom>(3);
    scripted->pushInt(3);        // three attacks
    scripted->pushFloat(100.0f); // exactly 100: normal
    scripted->pushFloat(100.5f); // above 100: heal
    scripted->pushFloat(10.0f);  // normal
    auto old = Random::setSource(std::move(scripted));

    // Frame by frame: the draw once the wait has run out, the icons half a second later, and every drawn
    // attack in the one frame the icons arrive, 1.1 s after they rose.
    int drawAt = 0, iconsAt = 0, landedAt = 0, framesWithHits = 0;
    for (int f = 1; f <= 240; ++f) {
        const double before = g.monster().status.hp;
        g.frames(1);
        if (!drawAt && !r.is_gacha_play) {
            drawAt = f;
            Random::setSource(std::move(old));
            ASSERT_EQ(r.attack_list.size(), 3u);
            EXPECT_EQ(r.attack_list[0], Game_Parameter::normal);
            EXPECT_EQ(r.attack_list[1], Game_Parameter::heal);
            EXPECT_EQ(r.attack_list[2], Game_Parameter::normal);
        }
        if (!iconsAt && r.attack_icons[2]->activeSelf()) iconsAt = f;
        if (g.monster().status.hp < before) {
            ++framesWithHits;
            landedAt = f;
            EXPECT_FALSE(r.attack_icons[0]->activeSelf());
            EXPECT_TRUE(r.is_gacha_play); // counting again from a full wait
            EXPECT_EQ(r.turns, 1);
        }
    }
    EXPECT_NEAR(drawAt, 90, 1);
    EXPECT_EQ(iconsAt - drawAt, 30);
    EXPECT_NEAR(landedAt - iconsAt, 66, 1);
    EXPECT_EQ(framesWithHits, 1); // both normal attacks in the same frame
    EXPECT_LT(r.wait_time, r.default_wait_time);
}

TEST(Battle, AHeroKilledWhileTheMonstersIconsFlyIsStillHitAndBothRoulettesStayReset) {
    GameFixture g;
    g.frames(1);
    g.manager().is_tutorial = false;
    BattleGacha& mine = g.heroGacha();
    BattleGacha& theirs = g.monsterGacha();
    theirs.wait_time = 0.001f; // draws at once; its icons rise after 30 frames and land after 96
    mine.wait_time = 0.5f;     // draws at frame 30, still turning its box at frame 40
    g.frames(40);
    ASSERT_FALSE(theirs.is_gacha_play);
    ASSERT_TRUE(theirs.attack_icons[0]->activeSelf());
    ASSERT_FALSE(mine.is_gacha_play);
    ASSERT_FALSE(mine.attack_icons[0]->activeSelf());
    const double monsterHp = g.monster().status.hp;
    const size_t hits = ObjectPool::instance().countFor(effects(g).enemy_attack_effect);

    g.hero().damage(g.hero().status.hp + 1, {0, 0, 0});
    ASSERT_TRUE(g.hero().isDead());
    g.frames(1);
    // The dead hero's own turn is called off before its icons show.
    EXPECT_TRUE(mine.is_gacha_play);
    EXPECT_EQ(mine.wait_time, mine.default_wait_time);
    g.frames(60);
    // The monster's icons still land: the hit is shown, the hit points stay at 0.
    EXPECT_EQ(theirs.turns, 1);
    EXPECT_FALSE(theirs.attack_icons[0]->activeSelf());
    EXPECT_GT(ObjectPool::instance().countFor(effects(g).enemy_attack_effect), hits);
    EXPECT_EQ(g.hero().status.hp, 0);

    // Afterwards neither gauge counts while the hero lies dead.
    g.advanceSeconds(5);
    for (BattleGacha* r : {&mine, &theirs}) {
        EXPECT_TRUE(r->is_gacha_play);
        EXPECT_EQ(r->wait_time, r->default_wait_time);
        EXPECT_FALSE(r->attack_icons[0]->activeSelf());
    }
    EXPECT_EQ(mine.turns, 0);
    EXPECT_EQ(theirs.turns, 1);
    EXPECT_EQ(g.monster().status.hp, monsterHp);
}

TEST(Battle, AMonsterKilledWhileItsIconsFlyLandsNothingAndBothRoulettesReset) {
    GameFixture g;
    g.frames(1);
    g.manager().is_tutorial = false;
    g.heroGacha().is_gacha_play = false;
    g.monsterGacha().wait_time = 0.001f;
    g.frames(40); // drawn, icons rising
    ASSERT_FALSE(g.monsterGacha().is_gacha_play);
    const double heroHp = g.hero().status.hp;
    g.monster().damage(g.monster().status.hp + 1, {0, 0, 0}, false);
    g.frames(2);
    EXPECT_EQ(g.hero().status.hp, heroHp);
    EXPECT_TRUE(g.monsterGacha().is_gacha_play);
    EXPECT_EQ(g.monsterGacha().wait_time, g.monsterGacha().default_wait_time);
    EXPECT_FALSE(g.monsterGacha().attack_icons[0]->activeSelf());
}

TEST(Battle, WhileTheBattleWaitsGaugesStandAndTapsDoNothing) {
    GameFixture g;
    g.frames(1);
    g.manager().is_game_wait = true;
    const float w = g.heroGacha().wait_time;
    const int64_t taps = effects(g).taps;
    g.engine().backend().tap(GameScene::battleFieldPoint());
    g.frames(30);
    EXPECT_EQ(g.heroGacha().wait_time, w);
    EXPECT_EQ(effects(g).taps, taps);
    g.manager().is_game_wait = false;
    g.engine().backend().tap(GameScene::battleFieldPoint());
    g.frames(2);
    EXPECT_EQ(effects(g).taps, taps + 1);
}

TEST(Battle, AFingerOnAButtonDoesNotAttack) {
    GameFixture g;
    g.frames(1);
    GameObject* skill = g.scene().Find("SkillButton");
    ASSERT_NE(skill, nullptr);
    Camera* cam = Camera::main();
    Vector3 at = cam->WorldToScreenPoint(skill->transform().position());
    const int64_t taps = effects(g).taps;
    g.engine().backend().tap({at.x, at.y});
    g.frames(2);
    EXPECT_EQ(effects(g).taps, taps);
}

// The real battle (auto, past the tutorial), its balls coasting through the air or stepped by Box2D all the
// way: every ball and diamond stands at the same place, to the bit, on every frame.
TEST(Battle, BallsFlyTheSameWhenTheyCoastAsWhenBox2DStepsThem) {
    auto play = [](bool coast, int& coastingFrames) {
        GameFixture g(3);
        PhysicsWorld::current()->coastBareBodies = coast;
        GameScene::setAutoMode(true); // the tutorial life ends by itself, and the next ones play
        uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](float f) {
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        };
        for (int frame = 0; frame < 150 * 60; ++frame) {
            g.frames(1);
            g.scene().ForEachObjectOfType<Rigidbody2D>([&](Rigidbody2D* b) {
                if (!b->simulated() || b->bodyType == BodyType2D::Static) return;
                const Vector3 p = b->transform().position();
                mix(p.x);
                mix(p.y);
                coastingFrames += b->coasting();
            });
        }
        return hash;
    };
    int coasted = 0, stepped = 0;
    const uint64_t withCoasting = play(true, coasted), withoutCoasting = play(false, stepped);
    EXPECT_GT(coasted, 1000) << "balls flew";
    EXPECT_EQ(stepped, 0);
    EXPECT_EQ(withCoasting, withoutCoasting);
}
