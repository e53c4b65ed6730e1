/*
 * Plays the cycle of lives on a whole game scene: a character is drawn, the outgoing hero becomes
 * a soul, and souls add passive skills and attack beside the new hero. The tests put the drawn
 * character into GachaManager and call tensei on the GameManager, which then holds the hero, the
 * souls by character id, their order and the diamonds. Tests that change limit breaks or soul rows
 * by hand call setSkills or fill sort_soul themselves. The last test plays one course twice, drawn
 * and undrawn, and compares the results exactly.
 */
#include "battle/SoulController.h"
#include "data/Chara_Master.h"
#include "gacha/GachaManager.h"
#include "game/GenkaitoppaButton.h"
#include "game/KyouseiTenseiButton.h"
#include "game/PassiveSkillManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/scene/GameFixture.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {
GachaManager& gacha(GameFixture& g) {
    return *g.scene().FindObjectOfType<GachaManager>();
}
Chara_Master& master(GameFixture& g) {
    return *g.scene().FindObjectOfType<Chara_Master>();
}

// Draws `id` as the next character and carries out the change of life.
void reincarnateInto(GameFixture& g, int id) {
    gacha(g).gacha_list = master(g).getCharaStatus(id);
    g.manager().tensei();
}
} // namespace

TEST(TenseiBonus, GrowsWithTheStageReached) {
    struct Case {
        int stage;
        int bonus;
    };
    // The expected values fit the whole twenties in stage - 1, times one more than its whole
    // hundreds. Stage 121 gives 6 times 2, so 12; stage 250 gives 12 times 3, so 36. The pairs 20
    // and 21, 100 and 101, 200 and 201 sit on both sides of a step.
    for (auto [stage, bonus] : {Case{1, 0},
                                {20, 0},
                                {21, 1},
                                {41, 2},
                                {100, 4},
                                {101, 10},
                                {121, 12},
                                {200, 18},
                                {201, 30},
                                {250, 36},
                                {301, 60},
                                {500, 120}}) {
        GameFixture g;
        g.manager().now_stage = stage;
        g.manager().culcTenseiBonus();
        EXPECT_EQ(g.manager().tensei_bonus_num, bonus) << "stage " << stage;
    }
}

TEST(Reincarnation, TheFirstLifeBecomesSoulMinusOneAndTheTutorialDrawIsTopRarity) {
    GameFixture g;
    g.frames(1);
    for (int i = 0; i < 20; ++i) {
        gacha(g).OnCharaGacha();
        EXPECT_EQ(gacha(g).gacha_list.rare, Game_Parameter::star5);
    }
    // Stage 21 is the first that earns a diamond. tensei puts the stage back to 1, so the bonus
    // has to be worked out from the old stage and kept in tensei_bonus_num until it is paid.
    g.manager().now_stage = 21;
    const int drawn = gacha(g).gacha_list.id;
    g.manager().tensei();
    GameManager& gm = g.manager();
    EXPECT_EQ(gm.tensei_num, 1);
    EXPECT_FALSE(gm.is_tutorial);
    EXPECT_EQ(gm.now_stage, 1);
    EXPECT_EQ(gm.tensei_bonus_num, 1);
    ASSERT_EQ(gm.soul_list.size(), 1u);
    EXPECT_EQ(gm.soul_list_ids, (std::vector<int>{-1}));
    EXPECT_TRUE(gm.soul_list[-1]->gameObject().activeSelf());
    EXPECT_EQ(g.hero().status.id, drawn);
    EXPECT_FALSE(g.hero().isDead());
    EXPECT_EQ(g.hero().status.hp, g.hero().max_hp);
    EXPECT_TRUE(g.save().is_soul_save || g.save().writes_soul > 0);

    // The bonus flies in as diamonds once the show closes.
    gm.dropTenseiBonus();
    EXPECT_TRUE(gm.TenseiBonusWindow->activeSelf());
    EXPECT_EQ(gm.tensei_bonus_diamond->getText(), "×　1");
    EXPECT_EQ(gm.tensei_bonus_num, 0);
    g.advanceSeconds(4.5f);
    EXPECT_EQ(gm.diamond_num, 1);
}

TEST(Reincarnation, ADuplicateDrawResumesTheSoulOneLimitBreakHigher) {
    GameFixture g;
    g.frames(1);
    reincarnateInto(g, 85); // life 2: 85; soul -1
    g.hero().addExp(100);   // level 2 as 85
    reincarnateInto(g, 3);  // life 3: 3; soul 85 keeps level 2
    ASSERT_EQ(g.manager().soul_list[85]->status.level, 2);
    reincarnateInto(g, 85); // drawn again
    EXPECT_EQ(g.hero().status.id, 85);
    EXPECT_EQ(g.hero().status.level, 2);
    EXPECT_EQ(g.hero().status.break_through, 1);
    EXPECT_FALSE(g.manager().soul_list[85]->gameObject().activeSelf()); // hidden while played
    EXPECT_TRUE(g.manager().soul_list[3]->gameObject().activeSelf());
    EXPECT_EQ(g.manager().soul_list_ids, (std::vector<int>{-1, 85, 3}));

    // Drawing the outgoing hero's own character counts as a duplicate too.
    reincarnateInto(g, 85);
    EXPECT_EQ(g.hero().status.break_through, 2);
    EXPECT_FALSE(g.manager().soul_list[85]->gameObject().activeSelf());
    // Still -1, 85 and 3: the soul of a character drawn again is reused, not added a second time.
    EXPECT_EQ(g.manager().soul_list.size(), 3u);
}

TEST(Reincarnation, ForcedReincarnationCostsTenDiamondsAndNeedsMoreThanNine) {
    for (int diamonds : {9, 10}) {
        GameFixture g;
        g.frames(1);
        g.manager().diamond_num = diamonds;
        GameObject* o = g.scene().Find("KyouseiTensei");
        ASSERT_NE(o, nullptr);
        auto* k = o->GetComponent<KyouseiTenseiButton>();
        g.frames(1);
        EXPECT_EQ(o->GetComponent<Button>()->interactable(), diamonds == 10);
        // The price shows on the button, usable or not.
        std::vector<Text*> texts;
        o->GetComponentsInChildren<Text>(texts);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](Text* t) { return t->getText() == "×10"; }));
        // The handlers are called directly, past the button's interactable state, so with 9
        // diamonds they must refuse by themselves: the window stays shut, and even the confirming
        // call takes nothing and leaves the hero alive.
        k->onButton();
        EXPECT_EQ(k->window->activeSelf(), diamonds == 10);
        k->onCheckButton();
        if (diamonds == 10) {
            EXPECT_EQ(g.manager().diamond_num, 0);
            EXPECT_TRUE(g.manager().is_game_wait);
            EXPECT_TRUE(g.hero().isDead());
        } else {
            EXPECT_EQ(g.manager().diamond_num, 9);
            EXPECT_FALSE(g.hero().isDead());
        }
    }
}

TEST(PassiveSkills, TotalsAddEveryOwnedCharacterOnce) {
    GameFixture g;
    g.frames(1);
    GameManager& gm = g.manager();
    EXPECT_EQ(gm.getPassiveSkill(g.hero().status, false), "全員のSPDを-0.00秒(最大-3秒）");
    reincarnateInto(g, 3);  // soul -1 (speed, level 1), hero 3 (heal)
    reincarnateInto(g, 28); // soul 3, hero 28 (none)
    reincarnateInto(g, 7);  // soul 28, hero 7 (max HP)
    // Written straight into the status, so the totals do not follow until setSkills runs. Two
    // limit breaks on top of the base make 3 times 10 = 30 max HP, and the short form of the text
    // gives the 10 of a single step.
    g.hero().status.break_through = 2;
    gm.setSkills();
    EXPECT_EQ(gm.passive_skill_hp, 30);
    EXPECT_EQ(gm.passive_skill_heal, 1);
    EXPECT_EQ(gm.passive_skill_atk, 0);
    EXPECT_EQ(gm.passive_skill_spd, 0.0f);
    EXPECT_EQ(gm.getPassiveSkill(g.hero().status, false), "MAXHPを+30");
    EXPECT_EQ(gm.getPassiveSkill(g.hero().status, true), "MAXHP +10");

    // Speed stops at 3 seconds; its text shows the uncapped value.
    gm.soul_list[-1]->status.break_through = 150;
    gm.setSkills();
    EXPECT_EQ(gm.passive_skill_spd, 3.0f);
    EXPECT_EQ(gm.getPassiveSkill(gm.soul_list[-1]->status, false), "全員のSPDを-4.50秒(最大-3秒）");
}

TEST(PassiveSkills, LimitBreaksCostTenAndTheHerosOwnSoulRowOffersNone) {
    GameFixture g;
    g.frames(1);
    GameManager& gm = g.manager();
    reincarnateInto(g, 0); // hero 0 (attack), soul -1
    reincarnateInto(g, 1); // hero 1 (attack), souls -1, 0
    // setID takes a position in sort_soul, not a character id. The list is {-1, 0} here, so
    // position 1 is soul 0.
    gm.sort_soul = gm.soul_list_ids;
    gm.diamond_num = 10;
    auto& o = g.scene().CreateObject("row");
    o.AddComponent<Button>();
    auto& b = o.AddComponent<GenkaitoppaButton>();
    b.setID(1, &o, false); // soul 0
    g.frames(1);
    EXPECT_TRUE(b.available());
    b.onButton();
    EXPECT_EQ(gm.diamond_num, 0);
    EXPECT_EQ(gm.soul_list[0]->status.break_through, 1);
    EXPECT_EQ(gm.passive_skill_atk, 3); // levels 2 and 1
    g.frames(1);
    EXPECT_FALSE(o.GetComponent<Button>()->interactable());

    // With 50 diamonds the price cannot be the reason for the refusal, which leaves the hero's own
    // id at position 2.
    gm.diamond_num = 50;
    gm.sort_soul.push_back(gm.player_controller->status.id);
    b.setID(2, &o, false); // a row of the hero's own character (as the soul list shows after a duplicate)
    EXPECT_FALSE(b.available());
}

TEST(PassiveSkills, ARowOrIdWithoutASoulOffersNothingAndSaysSoOnce) {
    GameFixture g;
    g.frames(1);
    GameManager& gm = g.manager();
    reincarnateInto(g, 0);   // soul -1
    gm.sort_soul = {-1, 42}; // a row for a character that has no soul
    gm.diamond_num = 50;
    auto& o = g.scene().CreateObject("row");
    o.AddComponent<Button>();
    auto& b = o.AddComponent<GenkaitoppaButton>();
    b.setID(1, &o, false);
    g.frames(1);
    EXPECT_FALSE(b.available());
    EXPECT_FALSE(o.GetComponent<Button>()->interactable());
    // Capture starts after the frame, so the counts cover just the calls below. Counting line ends
    // makes an additional message fail the test as well as an absent one.
    LogCapture log;
    b.onButton();
    EXPECT_EQ(gm.diamond_num, 50);
    EXPECT_EQ(log.count("\n"), 1) << log.text();
    EXPECT_TRUE(log.contains("soul row 1 (character 42)")) << log.text();

    log.clear();
    gm.changeSoulEnable(42, false);
    EXPECT_EQ(log.count("\n"), 1) << log.text();
    EXPECT_TRUE(log.contains("42")) << log.text();
    EXPECT_TRUE(gm.soul_list[-1]->status.enabled);
}

TEST(Souls, AttackOnTheirTimersAndStandStillWhileTheBattleWaits) {
    GameFixture g;
    g.frames(1);
    reincarnateInto(g, 30);
    GameManager& gm = g.manager();
    SoulController& soul = *gm.soul_list[-1];
    g.monster().status.hp = g.monster().status.max_hp = 1e9;
    const double hp = g.monster().status.hp;
    EXPECT_GE(soul.transform().position().x, 110);
    EXPECT_LE(soul.transform().position().x, 280);
    soul.attack_wait_time = 0.01f;
    g.advanceSeconds(0.6f); // jump onto the monster and hit it
    EXPECT_LT(g.monster().status.hp, hp);
    g.advanceSeconds(0.6f);
    EXPECT_FALSE(soul.is_attack);

    gm.is_game_wait = true;
    // The attack is over by now, so the timer is what would move if the wait did not hold it.
    const float wait = soul.attack_wait_time;
    g.advanceSeconds(2);
    EXPECT_EQ(soul.attack_wait_time, wait);

    // A hidden figure still fights.
    gm.is_game_wait = false;
    gm.changeSoulEnable(-1, false);
    soul.attack_wait_time = 0.01f;
    const double before = g.monster().status.hp;
    g.advanceSeconds(0.6f);
    EXPECT_LT(g.monster().status.hp, before);
}

// While nothing is drawn a soul sleeps out its wait until the frame of its attack. It must attack on the
// same frames, and hold the same timer, as one counting down every frame: through a standstill of the
// battle, a change of the time scale and a spell switched off.
TEST(Souls, SleepingOutTheirWaitsTheyAttackOnTheSameFramesAsCountingEveryFrame) {
    // One run's record: the monster's HP after each frame, the souls' timers at each 37th frame,
    // and the number of soul-frames spent asleep outside an attack.
    struct Seen {
        std::vector<double> hp;
        std::vector<float> waits;
        int slept = 0;
    };
    auto play = [](bool unseen) {
        RenderSystem::setVisibilityOnly(unseen);
        Seen seen;
        {
            // Both runs build the fixture with the same argument and draw the same characters,
            // leaving souls -1, 30, 12, 85 and 3 with 41 as hero. The enclosing block ends the
            // game before the shared settings are put back.
            GameFixture g(5);
            g.frames(1);
            for (int id : {30, 12, 85, 3, 41})
                reincarnateInto(g, id);
            GameManager& gm = g.manager();
            g.monster().status.hp = g.monster().status.max_hp = 1e12;
            g.hero().status.hp = g.hero().max_hp = 1e12;
            SoulController& off = *gm.soul_list.begin()->second;
            for (int frame = 0; frame < 40 * 60; ++frame) {
                // The standstill, the half speed and the switched-off soul can each begin or end
                // while souls are asleep, so a wake-up frame reckoned beforehand has to be
                // corrected for them.
                if (frame == 600) gm.is_game_wait = true;
                if (frame == 650) gm.is_game_wait = false;
                if (frame == 900) Time::setTimeScale(0.5f);
                if (frame == 1300) Time::setTimeScale(1);
                if (frame == 1500) off.gameObject().SetActive(false);
                if (frame == 1620) off.gameObject().SetActive(true);
                g.frames(1);
                seen.hp.push_back(g.monster().status.hp);
                for (auto& [id, soul] : gm.soul_list) {
                    seen.slept += soul->asleep() && !soul->is_attack;
                    if (frame % 37 == 0) {
                        soul->catchUp(); // what anyone reading it sees
                        seen.waits.push_back(soul->attack_wait_time);
                    }
                }
            }
        }
        // Both settings are static and outlive the game, so they are reset for the next run and
        // for other tests.
        Time::setTimeScale(1);
        RenderSystem::setVisibilityOnly(false);
        return seen;
    };
    const Seen drawn = play(false), unseen = play(true);
    EXPECT_EQ(drawn.slept, 0);
    // Five souls over 2400 frames make at most 12000, so more than 5000 means the sleeping path
    // really ran and the comparison is not between two equal ways of counting.
    EXPECT_GT(unseen.slept, 5000) << "the souls slept out their waits";
    ASSERT_EQ(drawn.hp.size(), unseen.hp.size());
    // Compared exactly and stopped at the first difference, so the message names the frame where
    // the two runs part.
    for (size_t f = 0; f < drawn.hp.size(); ++f)
        ASSERT_EQ(drawn.hp[f], unseen.hp[f]) << "frame " << f;
    EXPECT_EQ(drawn.waits, unseen.waits);
    EXPECT_LT(drawn.hp.back(), 1e12) << "the souls hit";
}
