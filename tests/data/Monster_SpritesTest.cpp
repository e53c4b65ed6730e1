/*
 * Tests how Monster_Sprites turns the current stage and a slot position into a picture and its
 * index. The stage number picks a row, the row gives a fixed monster or a list of candidates, and
 * the chosen number, counted from 1, becomes an index counted from 0. StageFixture supplies the
 * picture list, the rows and a scripted random source, so a draw can be dictated. The last test
 * covers rows and indexes that cannot be served.
 */
#include "data/Monster_Sprites.h"
#include "data/Game_Parameter.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

struct StageFixture {
    HeadlessEngine h;
    GameManager* game;
    Monster_Sprites* sprites;
    // Not owned: the random source in use owns the object, so this pointer is valid only until the
    // destructor puts the saved source back.
    ScriptedRandom* script = nullptr;
    std::unique_ptr<RandomSource> saved;

    StageFixture() {
        game = &h.scene().CreateObject("GameManager").AddComponent<GameManager>();
        sprites = &h.scene().CreateObject("Chara_Sprites").AddComponent<Monster_Sprites>();
        // 64 pictures give the valid indexes 0 to 63; each name carries its index, so a test can
        // tell which one came back.
        for (int i = 0; i < 64; ++i) {
            auto s = std::make_shared<Sprite>();
            s->name = "monster/" + std::to_string(i);
            sprites->sprites.push_back(s);
        }
        auto r = std::make_unique<ScriptedRandom>();
        script = r.get();
        saved = Random::setSource(std::move(r));
    }
    ~StageFixture() { Random::setSource(std::move(saved)); }

    void row(int id, int m1, int m2, int m3, std::vector<int32_t> list) {
        Stage_Master sm;
        sm.id = id;
        sm.monster_1 = m1;
        sm.monster_2 = m2;
        sm.monster_3 = m3;
        sm.monster = std::move(list);
        sprites->setStageMonster(id, sm);
    }
};

} // namespace

TEST(Monster_Sprites, StagesRepeatTheRowsEveryMaxStage) {
    StageFixture f;
    struct Case {
        int stage;
        int row;
    };
    // Rows run from 1 to 250, so stage 250 must give 250 and not 0, and 251 starts again at 1.
    for (auto [stage, row] : {Case{1, 1}, {250, 250}, {251, 1}, {500, 250}, {501, 1}, {137, 137}}) {
        f.game->now_stage = stage;
        EXPECT_EQ(f.sprites->getStageNum(), row) << "stage " << stage;
    }
}

TEST(Monster_Sprites, SlotsAreFixedOrDrawnFromTheCandidates) {
    StageFixture f;
    f.row(1, 5, 6, 7, {4, 9});
    f.row(2, 0, 0, 0, {4, 9});
    f.row(3, 0, 0, 0, {0, 12});
    f.game->now_stage = 251; // row 1
    int n = -1;
    // Slot 3 reads monster_3, here 7, which is index 6; slot 2 reads monster_2, 6, which is index
    // 5.
    EXPECT_EQ(f.sprites->getMonster(3, n)->name, "monster/6");
    EXPECT_EQ(n, 6);
    f.sprites->getMonster(2, n);
    EXPECT_EQ(n, 5);
    // Positions other than 2 and 3 fall to monster_1, 5, which is index 4.
    for (int pos : {1, 0, 9}) {
        f.sprites->getMonster(pos, n);
        EXPECT_EQ(n, 4) << "slot " << pos;
    }
    f.game->now_stage = 2;
    // With the fixed monster at 0 the list decides: draw 0 picks candidate 4, index 3, and draw 1
    // picks 9, index 8.
    f.script->pushInt(0);
    f.sprites->getMonster(3, n);
    EXPECT_EQ(n, 3);
    f.script->pushInt(1);
    f.sprites->getMonster(3, n);
    EXPECT_EQ(n, 8);
    // A candidate 0 means the first picture too.
    f.game->now_stage = 3;
    f.script->pushInt(0);
    f.sprites->getMonster(3, n);
    EXPECT_EQ(n, 0);
}

TEST(Monster_Sprites, CandidatesAreDrawnEvenly) {
    StageFixture f;
    f.row(2, 0, 0, 0, {4, 9});
    f.game->now_stage = 2;
    int counts[2] = {0, 0};
    for (int i = 0; i < 2000; ++i) {
        int n = -1;
        f.sprites->getMonster(3, n);
        ASSERT_TRUE(n == 3 || n == 8) << n;
        ++counts[n == 3 ? 0 : 1];
    }
    // For 2000 fair draws the standard deviation is about 22, so a margin of 120 passes chance
    // variation but catches a real bias.
    EXPECT_NEAR(counts[0], 1000, 120);
}

// A row with nothing to give, a missing row or a picture beyond the list: a clear line, never a read
// past the end.
TEST(Monster_Sprites, RowsWithoutAMonsterAreLoggedAndShowTheFirstOne) {
    StageFixture f;
    LogCapture log;
    f.row(1, 0, 0, 0, {});
    f.game->now_stage = 1;
    int n = -1;
    EXPECT_EQ(f.sprites->getMonster(3, n)->name, "monster/0");
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(log.contains("stage row 1 has no monster for slot 3"));
    f.game->now_stage = 2;
    f.sprites->getMonster(3, n);
    EXPECT_TRUE(log.contains("no stage row 2"));

    // Number 65 becomes index 64, one past the last of the 64 pictures.
    f.row(3, 0, 0, 65, {});
    f.game->now_stage = 3;
    EXPECT_THROW(f.sprites->getMonster(3, n), std::out_of_range);
    EXPECT_THROW(f.sprites->getMonsterSprite(64), std::out_of_range);
    EXPECT_THROW(f.sprites->setStageMonster(1, Stage_Master{}), std::invalid_argument);
}
