/*
 * Fills a character table by hand and checks how it groups rows by rarity and draws from those
 * groups. Rows go in through setCharaStatus or setCharaStatusOnLoad, and setRareList must follow
 * before a draw, because the draw picks from the lists it builds. Where several characters could
 * come up, the global random source is swapped for a scripted one, so the queued integer decides
 * the position in the list.
 */
#include "data/Chara_Master.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

Chara_Status row(int id, int rare) {
    Chara_Status cs;
    cs.id = id;
    cs.rare = rare;
    cs.name = "c" + std::to_string(id);
    return cs;
}

// Replaces the game's random source for one test.
class ScriptedDraws {
public:
    ScriptedDraws() {
        auto s = std::make_unique<ScriptedRandom>();
        // The raw pointer is taken before the move, since Random owns the source from then on. It
        // may be used only until the destructor puts the old source back.
        script = s.get();
        saved_ = Random::setSource(std::move(s));
    }
    ~ScriptedDraws() { Random::setSource(std::move(saved_)); }
    ScriptedRandom* script;

private:
    std::unique_ptr<RandomSource> saved_;
};

} // namespace

TEST(Chara_Master, RarityListsHoldDrawableRowsOnly) {
    HeadlessEngine h;
    Chara_Master& m = h.scene().CreateObject("m").AddComponent<Chara_Master>();
    for (auto [id, rare] :
         {std::pair{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 9}, {6, -2}, {7, 4}})
        m.setCharaStatus(id, row(id, rare));
    m.setRareList();
    // Id -1 has rarity 0 too but is left off the list, so it can be looked up and counted without
    // being a candidate for the draw.
    EXPECT_EQ(m.list_star1, (std::vector<int>{0, 5, 6})); // rarities outside 0..4 count as star1
    EXPECT_EQ(m.list_star2, (std::vector<int>{1}));
    EXPECT_EQ(m.list_star3, (std::vector<int>{2}));
    EXPECT_EQ(m.list_star4, (std::vector<int>{3}));
    EXPECT_EQ(m.list_star5, (std::vector<int>{4, 7}));
    EXPECT_EQ(m.getCharaStatus(-1).name, "c-1");
    EXPECT_EQ(m.getCharaTypeNum(), 9);
    // Rebuilding starts from empty lists.
    m.setRareList();
    EXPECT_EQ(m.list_star5.size(), 2u);
}

TEST(Chara_Master, DuplicateAndUnknownIdsAreErrors) {
    HeadlessEngine h;
    Chara_Master& m = h.scene().CreateObject("m").AddComponent<Chara_Master>();
    m.setCharaStatus(3, row(3, 0));
    EXPECT_THROW(m.setCharaStatus(3, row(3, 1)), std::invalid_argument);
    // The refused duplicate must leave the first row as it was: the rarity is still 0, not 1.
    EXPECT_EQ(m.getCharaStatus(3).rare, 0);
    EXPECT_THROW(m.getCharaStatus(4), std::out_of_range);
    // Loading a saved row replaces and clears its battle flag.
    Chara_Status saved = row(3, 2);
    saved.is_battle = true;
    m.setCharaStatusOnLoad(3, saved);
    EXPECT_EQ(m.getCharaStatus(3).rare, 2);
    EXPECT_FALSE(m.getCharaStatus(3).is_battle);
}

TEST(Chara_Master, TheDrawPicksUniformlyFromTheListOfTheRarity) {
    HeadlessEngine h;
    ScriptedDraws draws;
    Chara_Master& m = h.scene().CreateObject("m").AddComponent<Chara_Master>();
    for (int id = 0; id < 10; ++id)
        m.setCharaStatus(id, row(id, id / 2));
    m.setRareList();
    draws.script->pushInt(1);
    // With id / 2 as rarity, ids 8 and 9 share rarity 4, so the scripted position 1 is id 9.
    const Chara_Status& star5 = m.getGachaResultChara(4);
    EXPECT_EQ(star5.id, 9);
    EXPECT_EQ(&star5, &m.getCharaStatus(9)); // the stored row itself
    // Any value outside 1..4 draws from star1.
    for (int rare : {0, 7, -1}) {
        draws.script->pushInt(0);
        EXPECT_EQ(m.getGachaResultChara(rare).id, 0) << rare;
    }
}

// Never index an empty list: a missing rarity falls back to the nearest one that has characters.
TEST(Chara_Master, AnEmptyRarityFallsBackToTheNearestFilledOne) {
    HeadlessEngine h;
    LogCapture log;
    Chara_Master& m = h.scene().CreateObject("m").AddComponent<Chara_Master>();
    m.setCharaStatus(0, row(0, 0));
    m.setCharaStatus(1, row(1, 4));
    m.setRareList();
    // No script is needed here: each list that is reached holds one character, so any random
    // position gives the same id.
    EXPECT_EQ(m.getGachaResultChara(1).id, 0); // star2 empty → star1 (lower first)
    EXPECT_EQ(m.getGachaResultChara(3).id, 1); // star4 empty → star5
    EXPECT_TRUE(log.contains("no character of rarity star2"));

    Chara_Master& none = h.scene().CreateObject("n").AddComponent<Chara_Master>();
    none.setCharaStatus(-1, row(-1, 0));
    none.setRareList();
    // Only id -1 is stored, so all five lists are empty and there is no rarity left to fall back
    // to.
    EXPECT_THROW(none.getGachaResultChara(0), std::runtime_error);
}
