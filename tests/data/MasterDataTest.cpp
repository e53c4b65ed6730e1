// The master data the game ships: both sources load to the same game, and the tables keep the promises
// the content pack and the battle rely on.
#include "data/CSVReader.h"
#include "data/DataBase.h"
#include "data/MasterDataCheck.h"
#include "tests/data/MasterFixture.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

// The shipped assets as the build packaged them, with a private data folder for the database copy.
class ShippedAssets {
public:
    ShippedAssets() {
        Paths::setAssets(ORVANE_TEST_ASSETS);
        Paths::setData(folders_.data());
    }

private:
    MasterFolders folders_; // restores the folders afterwards
};

} // namespace

TEST(MasterData, BothSourcesLoadTheSameGame) {
    ShippedAssets assets;
    MasterScene csv;
    CSVReader& reader = csv.load<CSVReader>();
    ASSERT_FALSE(reader.loadError()) << reader.loadError()->what();
    MasterScene db;
    DataBase& base = db.load<DataBase>();
    ASSERT_FALSE(base.loadError()) << base.loadError()->what();

    const auto& a = csv.master->charaDictonary;
    const auto& b = db.master->charaDictonary;
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [id, x] : a) {
        ASSERT_TRUE(b.count(id)) << id;
        const Chara_Status& y = b.at(id);
        // Every field the game reads (the database's own next_exp and type are carried, not read).
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.rare, y.rare) << id;
        EXPECT_EQ(x.name, y.name) << id;
        EXPECT_EQ(x.max_hp, y.max_hp) << id;
        EXPECT_EQ(x.hp, y.hp) << id;
        EXPECT_EQ(x.atk, y.atk) << id;
        EXPECT_EQ(x.def, y.def) << id;
        EXPECT_EQ(x.spd, y.spd) << id;
        EXPECT_EQ(x.next_hp, y.next_hp) << id;
        EXPECT_EQ(x.next_atk, y.next_atk) << id;
        EXPECT_EQ(x.next_def, y.next_def) << id;
        EXPECT_EQ(x.level, y.level) << id;
        EXPECT_EQ(x.exp, y.exp) << id;
        EXPECT_EQ(x.texutre_id, y.texutre_id) << id;
        EXPECT_EQ(x.break_through, y.break_through) << id;
        EXPECT_EQ(x.enabled, y.enabled) << id;
    }
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(csv.master->rareList(r), db.master->rareList(r)) << "rarity " << r;
    EXPECT_EQ(csv.monsters->stage_monster, db.monsters->stage_monster);

    EXPECT_FALSE(MasterDataCheck::verify(*csv.manager)) << MasterDataCheck::message();
    EXPECT_FALSE(MasterDataCheck::verify(*db.manager)) << MasterDataCheck::message();
}

TEST(MasterData, CharactersAreTheOnesThePicturesWereMadeFor) {
    ShippedAssets assets;
    MasterScene scene;
    scene.load<CSVReader>();
    const auto& rows = scene.master->charaDictonary;
    ASSERT_EQ(rows.size(), 101u);
    std::set<std::string> names;
    std::set<int> pictures;
    double power[5] = {0, 0, 0, 0, 0};
    double wait[5] = {0, 0, 0, 0, 0};
    for (const auto& [id, cs] : rows) {
        ASSERT_TRUE(id == -1 || (id >= 0 && id < 100)) << id;
        EXPECT_EQ(cs.rare, id < 0 ? 0 : id / 20) << id;
        EXPECT_EQ(cs.texutre_id, id < 0 ? 0 : id + 1) << id;
        EXPECT_FALSE(cs.name.empty()) << id;
        EXPECT_TRUE(names.insert(cs.name).second) << "name used twice: " << cs.name;
        pictures.insert(cs.texutre_id);
        EXPECT_GT(cs.hp, 0) << id;
        EXPECT_GT(cs.atk, 0) << id;
        EXPECT_GT(cs.spd, 0) << id;
        EXPECT_GT(cs.next_hp, 0) << id;
        EXPECT_GT(cs.next_atk, 0) << id;
        EXPECT_GT(cs.def, 0) << id;
        EXPECT_GE(cs.next_def, 0)
            << id; // defence need not grow with the level: the monsters' attack must win
        if (id >= 0)
            power[cs.rare] += (cs.next_hp / 100) * (cs.next_atk / 10) * (cs.def + cs.next_def) / cs.spd;
        if (id >= 0) wait[cs.rare] += cs.spd;
    }
    EXPECT_EQ(pictures.size(), 101u);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(scene.master->rareList(r).size(), 20u) << r;
    for (int r = 1; r < 5; ++r)
        EXPECT_GT(power[r], power[r - 1]) << "rarity " << r << " is not stronger";
    // A rarer draw never waits longer on the roulette, on average (every rarity holds 20).
    for (int r = 1; r < 5; ++r)
        EXPECT_LE(wait[r] / 20, wait[r - 1] / 20) << "rarity " << r << " waits longer than rarity " << r - 1;
    // The starting hero is the weakest of all, so the first life ends early.
    const Chara_Status& hero = scene.master->getCharaStatus(-1);
    for (const auto& [id, cs] : rows) {
        if (id >= 0) {
            EXPECT_LT(hero.hp, cs.hp) << id;
        }
    }
}

TEST(MasterData, StagesShowBossesOnBossStagesAndRegularMonstersElsewhere) {
    ShippedAssets assets;
    MasterScene scene;
    scene.load<CSVReader>();
    const auto& rows = scene.monsters->stage_monster;
    ASSERT_EQ(rows.size(), 250u);
    EXPECT_EQ(rows.at(1).monster_3, 1); // the slime of stage 1
    std::set<std::vector<int32_t>> rosters;
    for (int s = 1; s <= 250; ++s) {
        const Stage_Master& r = rows.at(s);
        if (s % 10 == 0) {
            EXPECT_GE(r.monster_3, 49) << s;
            EXPECT_LE(r.monster_3, 64) << s;
            EXPECT_EQ(r.monster_1, r.monster_3) << s;
            EXPECT_EQ(r.monster_2, r.monster_3) << s;
            continue;
        }
        ASSERT_FALSE(r.monster.empty()) << s;
        for (int m : r.monster) {
            EXPECT_GE(m, 1) << s;
            EXPECT_LE(m, 48) << s;
        }
        if (s > 1) {
            EXPECT_EQ(r.monster_3, 0) << s;
        }
        rosters.insert(r.monster);
    }
    EXPECT_GE(rosters.size(), 12u); // the roster changes as stages rise
    EXPECT_EQ(rows.at(250).monster_3, 64);
}
