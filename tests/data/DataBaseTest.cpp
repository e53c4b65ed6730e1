/*
 * Writes small SQLite databases, loads them with DataBase and checks what reaches the character
 * and stage tables. The file must be in place before scene.load runs, because the load happens
 * there. A bad database does not throw out of the load: the error is kept in loadError, and the
 * rows stored before it stay. After a good load the component can also draw a character straight
 * from the database, using the same random source as the rest of the game.
 */
#include "data/DataBase.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "tests/data/MasterFixture.h"
#include <gtest/gtest.h>

namespace {

// The declared types make SQLite store each value in the class the loader demands: whole numbers
// as INTEGER, spd as REAL, names and lists as TEXT.
const char* kSchema =
    "CREATE TABLE Chara_Master (id INTEGER, name TEXT, rare INTEGER, exp INTEGER, hp INTEGER, atk INTEGER,"
    " def INTEGER, spd REAL, next_hp INTEGER, next_atk INTEGER, next_def INTEGER, type TEXT);"
    "CREATE TABLE Stage_Master (id INTEGER, monster_1 INTEGER, monster_2 INTEGER, monster_3 INTEGER, list "
    "TEXT);";

// Small enough to check by hand: id -1, which stays off the rarity lists, one character each of
// rarity 0 and 4, and a second stage with an empty list.
const char* kRows =
    "INSERT INTO Chara_Master VALUES (-1, 'レイン', 0, 100, 50, 10, 4, 4.0, 12, 3, 1, '0');"
    "INSERT INTO Chara_Master VALUES (0, 'リリア', 0, 100, 120, 53, 13, 1.5, 45, 32, 2, '1,2');"
    "INSERT INTO Chara_Master VALUES (1, 'セレナ', 4, 100, 600, 29, 26, 4.9, 76, 17, 5, '0');"
    "INSERT INTO Stage_Master VALUES (1, 0, 0, 1, '1,2,3');"
    "INSERT INTO Stage_Master VALUES (2, 0, 0, 8, '');";

// Columns without a declared type keep every value as written, so a wrong storage class can be stored
// (a REAL column would turn 2 into 2.0, an INTEGER column 3.0 into 3).
const char* kLooseSchema =
    "CREATE TABLE Chara_Master (id, name, rare, exp, hp, atk, def, spd, next_hp, next_atk,"
    " next_def, type);"
    "CREATE TABLE Stage_Master (id, monster_1, monster_2, monster_3, list);";

} // namespace

TEST(DataBase, LoadsBothTablesAndCompletesWhatTheyDoNotCarry) {
    MasterFolders folders;
    folders.sql(DataBase::kFileName, std::string(kSchema) + kRows);
    MasterScene scene;
    DataBase& db = scene.load<DataBase>();
    // Checked before any row is read. After a failed load a lookup could throw for an unknown id,
    // and the loader's own message would not be seen.
    ASSERT_FALSE(db.loadError()) << db.loadError()->what();

    const Chara_Status& lilia = scene.master->getCharaStatus(0);
    EXPECT_EQ(lilia.hp, 120.0);
    EXPECT_EQ(lilia.spd, 1.5f);
    EXPECT_EQ(lilia.type, (std::vector<int32_t>{1, 2}));
    // The table has no next_exp column; the value comes from its exp column.
    EXPECT_EQ(lilia.next_exp, 100.0);
    // Completed after the load: maximum hit points, picture index and the rarity lists.
    EXPECT_EQ(lilia.max_hp, 120.0);
    // The picture index is the id plus one, so id 0 uses picture 1 and id -1 uses picture 0.
    EXPECT_EQ(lilia.texutre_id, 1);
    EXPECT_EQ(scene.master->getCharaStatus(-1).texutre_id, 0);
    EXPECT_EQ(scene.master->list_star1, (std::vector<int>{0}));
    EXPECT_EQ(scene.master->list_star5, (std::vector<int>{1}));

    // An empty list fixes nothing itself: the row keeps slot 3 and has no candidates of its own.
    const Stage_Master& two = scene.monsters->stage_monster.at(2);
    EXPECT_EQ(two.monster_3, 8);
    EXPECT_TRUE(two.monster.empty());
    EXPECT_EQ(scene.monsters->stage_monster.at(1).monster, (std::vector<int32_t>{1, 2, 3}));
}

TEST(DataBase, ColumnsAreFoundByNameInAnyOrder) {
    MasterFolders folders;
    // Both tables list their columns in a changed order, and each has one column the loader does
    // not know, extra and note, which must not disturb the load.
    folders.sql(
        DataBase::kFileName,
        "CREATE TABLE Chara_Master (type TEXT, extra TEXT, spd REAL, next_def INTEGER, next_atk INTEGER,"
        " next_hp INTEGER, def INTEGER, atk INTEGER, hp INTEGER, exp INTEGER, rare INTEGER, name TEXT,"
        " id INTEGER);"
        "CREATE TABLE Stage_Master (list TEXT, monster_3 INTEGER, monster_2 INTEGER, monster_1 INTEGER,"
        " id INTEGER, note TEXT);"
        "INSERT INTO Chara_Master VALUES ('0', 'x', 4.5, 1, 3, 12, 4, 10, 50, 100, 0, 'レイン', -1);"
        "INSERT INTO Stage_Master VALUES ('4,5', 0, 2, 3, 1, 'y');");
    MasterScene scene;
    DataBase& db = scene.load<DataBase>();
    ASSERT_FALSE(db.loadError()) << db.loadError()->what();
    const Chara_Status& hero = scene.master->getCharaStatus(-1);
    EXPECT_EQ(hero.hp, 50.0);
    EXPECT_EQ(hero.atk, 10.0);
    EXPECT_EQ(hero.spd, 4.5f);
    const Stage_Master& one = scene.monsters->stage_monster.at(1);
    // The row stores 0, 2, 3 for monster_3, monster_2 and monster_1. Reading by position would
    // give slot 1 the value 0 instead of 3.
    EXPECT_EQ(one.monster_1, 3);
    EXPECT_EQ(one.monster_2, 2);
    EXPECT_EQ(one.monster, (std::vector<int32_t>{4, 5}));
}

// Bad input: the load stops at the row, keeps the rows before it, and names the table, row and column.
TEST(DataBase, BadRowsStopTheLoadAndAreNamed) {
    // charas and stages are the numbers of rows that must be stored when the load stops.
    struct Case {
        const char* what;
        std::string rows;
        std::string expected;
        size_t charas;
        size_t stages;
    };
    const std::string good =
        "INSERT INTO Chara_Master VALUES (-1, 'レイン', 0, 100, 50, 10, 4, 4.0, 12, 3, 1, '0');";
    // Rows are counted from 1 within their own table, so the bad character after the good one is
    // row 2, while a first bad stage is row 1. Characters are read before stages, which is why the
    // stage errors still expect one stored character. 1e300 is a valid double but far above the
    // largest float, about 3.4e38. "1,2," ends in a separator, which opens a third, empty entry,
    // and that is no number.
    const Case cases[] = {
        {"REAL in an INTEGER column",
         good + "INSERT INTO Chara_Master VALUES (0, 'a', 0, 100, 3.0, 1, 1, 1.0, 1, 1, 1, '0');",
         "table Chara_Master, row 2, column hp: stored as REAL, INTEGER expected", 1, 0},
        {"INTEGER in the REAL column",
         good + "INSERT INTO Chara_Master VALUES (0, 'a', 0, 100, 3, 1, 1, 2, 1, 1, 1, '0');",
         "row 2, column spd: stored as INTEGER, REAL expected", 1, 0},
        {"a wait too large for a float",
         good + "INSERT INTO Chara_Master VALUES (0, 'a', 0, 100, 3, 1, 1, 1e300, 1, 1, 1, '0');",
         "row 2, column spd:", 1, 0},
        {"NULL", good + "INSERT INTO Chara_Master VALUES (0, NULL, 0, 100, 3, 1, 1, 2.0, 1, 1, 1, '0');",
         "row 2, column name: is NULL, TEXT expected", 1, 0},
        {"trailing comma in type",
         good + "INSERT INTO Chara_Master VALUES (0, 'a', 0, 100, 3, 1, 1, 2.0, 1, 1, 1, '1,2,');",
         "row 2, column type: \"\" is not a whole number", 1, 0},
        {"duplicate id", good + good, "row 2, column id: character id -1 appears twice", 1, 0},
        {"bad stage list", good + "INSERT INTO Stage_Master VALUES (1, 0, 0, 0, '1,x');",
         "table Stage_Master, row 1, column list: \"x\" is not a whole number", 1, 0},
        {"NULL stage list",
         good + "INSERT INTO Stage_Master VALUES (1, 0, 0, 0, '1');"
                "INSERT INTO Stage_Master VALUES (2, 0, 0, 0, NULL);",
         "table Stage_Master, row 2, column list: is NULL", 1, 1},
    };
    for (const Case& c : cases) {
        // Each case gets its own folders and scene, so neither rows nor an error carry over from
        // the case before.
        MasterFolders folders;
        folders.sql(DataBase::kFileName, std::string(kLooseSchema) + c.rows);
        MasterScene scene;
        DataBase& db = scene.load<DataBase>();
        ASSERT_TRUE(db.loadError()) << c.what;
        EXPECT_NE(std::string(db.loadError()->what()).find(c.expected), std::string::npos)
            << c.what << ": " << db.loadError()->what();
        EXPECT_EQ(scene.master->charaDictonary.size(), c.charas) << c.what;
        EXPECT_EQ(scene.monsters->stage_monster.size(), c.stages) << c.what;
    }
}

TEST(DataBase, AMissingColumnOrTableOrFileIsNamed) {
    struct Case {
        const char* what;
        std::string sql;
        std::string expected;
    };
    // The first table does have id and name, so rare is the first column reported as missing. The
    // second database opens well but lacks the table, so the message carries SQLite's own text.
    const Case cases[] = {
        {"missing column",
         "CREATE TABLE Chara_Master (id INTEGER, name TEXT);INSERT INTO Chara_Master VALUES (-1, 'a');",
         "table Chara_Master, row 1, column rare: the column is missing"},
        {"missing table", "CREATE TABLE other (id INTEGER);",
         "table Chara_Master: SQLite: no such table: Chara_Master"},
        {"missing file", "", "the database is not usable"},
    };
    for (const Case& c : cases) {
        MasterFolders folders;
        // An empty sql text stands for the missing file: nothing is written, and the load finds no
        // database.
        if (!c.sql.empty()) folders.sql(DataBase::kFileName, c.sql);
        LogCapture log;
        MasterScene scene;
        DataBase& db = scene.load<DataBase>();
        ASSERT_TRUE(db.loadError()) << c.what;
        EXPECT_NE(std::string(db.loadError()->what()).find(c.expected), std::string::npos)
            << c.what << ": " << db.loadError()->what();
    }
}

TEST(DataBase, TheDatabaseDrawBindsTheRarityAndUsesTheGamesRandomSource) {
    MasterFolders folders;
    folders.sql(DataBase::kFileName,
                std::string(kSchema) + kRows +
                    "INSERT INTO Chara_Master VALUES (2, 'レオン', 4, 100, 300, 9, 9, 3.0, 1, 1, 1, '0');");
    MasterScene scene;
    DataBase& db = scene.load<DataBase>();
    auto script = std::make_unique<ScriptedRandom>();
    // Ids 1 and 2 both have rarity 4, so the scripted position 1 selects the second of them.
    script->pushInt(1);
    auto saved = Random::setSource(std::move(script));
    const Chara_Status drawn = db.getGachaDataByCharacter(4);
    // The old source goes back right after the draw, because the random source is shared by the
    // whole program.
    Random::setSource(std::move(saved));
    EXPECT_EQ(drawn.id, 2);
    // A row drawn from the database is completed in the same way as a loaded one: max_hp is copied
    // from hp, and the picture index is 2 + 1 = 3.
    EXPECT_EQ(drawn.max_hp, 300.0);
    EXPECT_EQ(drawn.texutre_id, 3);
    // No row of the rarity: a fresh record.
    const Chara_Status none = db.getGachaDataByCharacter(3);
    // Unlike the draw in Chara_Master, this one does not move to a neighbouring rarity: rarity 4
    // has rows, yet asking for 3 gives a default record.
    EXPECT_EQ(none, Chara_Status{});
}
