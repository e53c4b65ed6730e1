// Reincarnations that meet other timed work: a monster still dying, a second press of a button while the
// show plays, a hero restored dead.
#include "battle/EffectManager.h"
#include "gacha/GachaAnimManager.h"
#include "gacha/GachaManager.h"
#include "game/KyouseiTenseiButton.h"
#include "game/TenseiButton.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/save/SaveFiles.h"
#include "tests/scene/GameFixture.h"
#include <gtest/gtest.h>

namespace {
EffectManager& effects(GameFixture& g) {
    return *g.scene().FindWithTag("Manager")->GetComponent<EffectManager>();
}
KyouseiTenseiButton& forced(GameFixture& g) {
    return *g.scene().FindObjectOfType<KyouseiTenseiButton>();
}
Button& tenseiButton(GameFixture& g) {
    return *g.hero().tensei_window->Find("TenseiButton")->GetComponent<Button>();
}
GachaAnimManager& show(GameFixture& g) {
    return *g.scene().FindObjectOfType<GachaAnimManager>(true);
}

// A life past the tutorial on `stage`, both roulettes held so only the test attacks.
void startOn(GameFixture& g, int stage) {
    g.frames(1);
    g.heroGacha().is_gacha_play = false;
    g.monsterGacha().is_gacha_play = false;
    g.manager().is_tutorial = false;
    g.manager().now_stage = g.manager().max_stage = stage;
    g.manager().setStage();
    g.monster().init();
    g.frames(1);
}

void killMonster(GameFixture& g) {
    g.monster().damage(g.monster().status.hp + 5, g.monster().transform().position(), false);
}

void killHero(GameFixture& g) {
    while (!g.hero().isDead())
        effects(g).enemyAttack();
}

// Lets the gacha show run to its result and closes it, as a player would.
void finishShow(GameFixture& g) {
    g.advanceSeconds(0.5f);
    g.engine().backend().tap({10, 10}); // skips to the result
    g.advanceSeconds(3);
    show(g).closeGachaWindow();
    g.advanceSeconds(4);
}

void expectFreshStageOne(GameFixture& g) {
    EXPECT_EQ(g.manager().now_stage, 1);
    EXPECT_EQ(g.manager().stage_text->getText(), "1");
    EXPECT_EQ(g.monster().status.texutre_id, 0);
    EXPECT_GE(g.monster().status.hp, 8);
    EXPECT_LE(g.monster().status.hp, 15);
    EXPECT_FALSE(g.monster().is_boss);
    EXPECT_FALSE(g.monster().isDead());
    EXPECT_TRUE(g.monster().GetComponent<SpriteRenderer>()->enabled());
}
} // namespace

TEST(ReincarnationRace, ANewLifeBegunWhileTheMonsterDiesStartsOnStageOne) {
    struct Case {
        int stage;
        float after;   // seconds into the monster's death routine
        bool heroDies; // the hero falls too, and the reincarnation window's button starts the next life
    };
    for (auto [stage, after, heroDies] :
         {Case{3, 0.3f, false}, {10, 1.0f, false}, {10, 3.0f, false}, {10, 0.2f, true}}) {
        SCOPED_TRACE("stage " + std::to_string(stage) + ", " + std::to_string(after) + " s" +
                     (heroDies ? ", hero dies" : ""));
        GameFixture g;
        startOn(g, stage);
        g.manager().diamond_num = 10;
        killMonster(g);
        if (heroDies) killHero(g);
        g.advanceSeconds(after);
        if (heroDies) {
            g.advanceSeconds(1.05f); // the reincarnation window opens a second after the death
            ASSERT_TRUE(g.hero().tensei_window->activeSelf());
            tenseiButton(g).Press();
        } else {
            forced(g).onButton();
            forced(g).onCheckButton();
        }
        g.advanceSeconds(0.2f);
        ASSERT_EQ(g.manager().tensei_num, 1);
        const int diamonds = g.manager().diamond_num;
        g.advanceSeconds(5); // past the end the death routine would have had
        expectFreshStageOne(g);
        EXPECT_EQ(g.manager().max_stage, stage);      // the dying monster's stage was never cleared
        EXPECT_EQ(g.manager().diamond_num, diamonds); // no boss diamond lands in the new life
        finishShow(g);
        expectFreshStageOne(g);
        EXPECT_FALSE(g.manager().is_game_wait);
    }
}

TEST(ReincarnationRace, NoSecondReincarnationWhileOneIsOwedOrUnderWay) {
    GameFixture g;
    startOn(g, 4);
    g.manager().diamond_num = 30;
    Button& forcedButton = *forced(g).GetComponent<Button>();

    // The hero lies dead: the free reincarnation is owed, the forced one is refused.
    killHero(g);
    g.frames(1);
    EXPECT_FALSE(forcedButton.interactable());
    forced(g).onButton();
    EXPECT_FALSE(forced(g).window->activeSelf());
    forced(g).onCheckButton();
    EXPECT_EQ(g.manager().diamond_num, 30);
    g.advanceSeconds(1.1f);
    ASSERT_TRUE(g.hero().tensei_window->activeSelf());
    forced(g).onCheckButton();
    EXPECT_EQ(g.manager().diamond_num, 30);

    // Under way: a second press of the reincarnation button (the auto countdown's, say) draws nothing.
    tenseiButton(g).Press();
    g.advanceSeconds(0.3f);
    ASSERT_TRUE(show(g).gameObject().activeSelf());
    const int heroId = g.hero().status.id;
    auto& gacha = *g.scene().FindObjectOfType<GachaManager>();
    ASSERT_EQ(gacha.gacha_list.id, heroId);
    for (int i = 0; i < 20; ++i) {
        tenseiButton(g).gameObject().GetComponent<TenseiButton>()->OnButton();
        forced(g).onButton();
        forced(g).onCheckButton();
        g.frames(1);
    }
    EXPECT_EQ(gacha.gacha_list.id, heroId);
    EXPECT_EQ(g.manager().tensei_num, 1);
    EXPECT_EQ(g.manager().diamond_num, 30);
    EXPECT_FALSE(forcedButton.interactable());
    finishShow(g);
    EXPECT_EQ(g.hero().status.id, heroId);
    EXPECT_FALSE(g.hero().tensei_window->activeSelf());

    // The new life is living: the forced reincarnation is offered again.
    g.frames(1);
    EXPECT_TRUE(forcedButton.interactable());
    forced(g).onButton();
    forced(g).onCheckButton();
    g.advanceSeconds(0.3f);
    EXPECT_EQ(g.manager().tensei_num, 2);
    EXPECT_EQ(g.manager().diamond_num, 20);
}

TEST(ReincarnationRace, ANewLifeStandsEvenWhenTheOldOneWasSavedLyingDead) {
    savefiles::Files files;
    {
        GameFixture g;
        startOn(g, 2);
        killHero(g);
        g.advanceSeconds(1.5f); // lies down; the reincarnation window shows; the game closes
        files = savefiles::take(g.dataDir());
    }
    GameFixture g;
    savefiles::put(g.dataDir(), files);
    g.frames(1);
    ASSERT_TRUE(g.hero().isDead());
    g.advanceSeconds(1.5f);
    ASSERT_TRUE(g.hero().tensei_window->activeSelf());
    EXPECT_NEAR(g.hero().transform().localEulerAngles().z, 90, 1); // the old life lies on its side
    tenseiButton(g).Press();
    finishShow(g);
    ASSERT_FALSE(g.hero().isDead());
    EXPECT_NEAR(std::remainder(g.hero().transform().localEulerAngles().z, 360.0f), 0, 0.5f);
    const Color c = g.hero().GetComponent<SpriteRenderer>()->color();
    EXPECT_FLOAT_EQ(c.g, 1);
    EXPECT_FLOAT_EQ(c.b, 1);
    EXPECT_EQ(g.hero().GetComponent<Animator>()->currentName(), "normal");
}
