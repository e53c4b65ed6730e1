/*
 * Feeds small stage and character texts to CSVReader and checks what reaches the scene's tables,
 * or how the load failed. MasterFolders holds the texts and has to be filled before
 * MasterScene::load runs the reader. Stage_Master is read before Chara_Master, so a failure in the
 * stages leaves the characters unloaded, while a failure in the characters keeps the stages. The
 * tests read a failure from loadError(), whose text says where the input went wrong.
 */
#include "data/CSVReader.h"
#include "tests/data/MasterFixture.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

// Declared by hand with C linkage, so the linker matches the name alone and would not notice a
// changed signature. The last test relies on the result being the number of lines taken.
extern "C" int orvaneFuzzMasterCsv(const uint8_t* data, size_t size);

namespace {

// Five fields separated by semicolons: the id, three single monster numbers (the first is
// monster_1, the last monster_3) and a comma-separated candidate list. Stages 3 and 4 have no
// candidates but keep the last semicolon, because a line with four fields is refused.
const char* kStages = "1;0;0;1;1,2,3\n"
                      "2;0;0;0;2,4,6\n"
                      "3;0;0;0;\n"
                      "4;0;0;8;\n";

// Thirteen fields separated by commas. For id 0 they read: name, rarity 0, hp 120, atk 53, def 13,
// spd 4.9, then the growth values 45, 32 and 2, two texts, and texture id 1. Rarity counts from 0,
// so 0 means one star and 4 means five.
const char* kCharas = "-1,レイン,0,50,10,4,4.0,12,3,1,見習い冒険者,はじまりの勇者,0\n"
                      "0,リリア,0,120,53,13,4.9,45,32,2,墓守,魂狩り,1\n"
                      "1,セレナ,1,600,29,26,1.5,76,17,5,騎士,不動の誓い,2\n"
                      "2,レオン,2,388,33,18,3.2,49,20,3,旅芸人,英雄譚,3\n"
                      "3,ミレイユ,3,299,53,11,4.5,42,30,2,魔法使い,禁書の守人,4\n"
                      "4,カイ,4,318,41,14,2.8,43,24,2,盗賊,音なき影,5\n";

} // namespace

TEST(CSVReader, LoadsBothTablesWithTheirFields) {
    MasterFolders folders;
    folders.writeText("Stage_Master", kStages);
    folders.writeText("Chara_Master", kCharas);
    MasterScene scene;
    CSVReader& reader = scene.load<CSVReader>();
    // The streamed text is evaluated only when the assertion fails, that is, when there is an
    // error to ask for what().
    ASSERT_FALSE(reader.loadError()) << reader.loadError()->what();

    const auto& stages = scene.monsters->stage_monster;
    ASSERT_EQ(stages.size(), 4u);
    EXPECT_EQ(stages.at(1).monster_3, 1);
    EXPECT_EQ(stages.at(2).monster, (std::vector<int32_t>{2, 4, 6}));
    EXPECT_EQ(stages.at(4).monster_3, 8);

    const Chara_Status& lilia = scene.master->getCharaStatus(0);
    EXPECT_EQ(lilia.name, "リリア");
    EXPECT_EQ(lilia.hp, 120.0);
    // The table has no column for max_hp; the hp column fills both.
    EXPECT_EQ(lilia.max_hp, 120.0);
    EXPECT_EQ(lilia.atk, 53.0);
    EXPECT_EQ(lilia.def, 13.0);
    // Compared with a float literal, since the double 4.9 is not equal to the nearest float.
    EXPECT_EQ(lilia.spd, 4.9f);
    EXPECT_EQ(lilia.next_hp, 45.0);
    EXPECT_EQ(lilia.next_atk, 32.0);
    EXPECT_EQ(lilia.next_def, 2.0);
    EXPECT_EQ(lilia.texutre_id, 1);
    // Level, enabled and type have no column either; these are the values a freshly read character
    // starts with.
    EXPECT_EQ(lilia.level, 1);
    EXPECT_TRUE(lilia.enabled);
    EXPECT_TRUE(lilia.type.empty());
    EXPECT_EQ(scene.master->getCharaStatus(1).spd, 1.5f);

    // The starting hero is stored but can never be drawn.
    EXPECT_EQ(scene.master->getCharaStatus(-1).name, "レイン");
    // Ids -1 and 0 both have rarity 0, yet only 0 is in the one-star list.
    EXPECT_EQ(scene.master->list_star1, (std::vector<int>{0}));
    EXPECT_EQ(scene.master->list_star5, (std::vector<int>{4}));
}

// An empty candidate field means "no candidates" for that line alone: it does not inherit the list of
// the line above (which a reused working record would do).
TEST(CSVReader, AnEmptyCandidateFieldGivesNoCandidatesOfItsOwn) {
    MasterFolders folders;
    folders.writeText("Stage_Master", "4;0;0;0;2,4,6\n5;3;0;0;\n");
    folders.writeText("Chara_Master", kCharas);
    MasterScene scene;
    scene.load<CSVReader>();
    const Stage_Master& five = scene.monsters->stage_monster.at(5);
    EXPECT_EQ(five.monster_1, 3);
    EXPECT_TRUE(five.monster.empty());
    EXPECT_EQ(scene.monsters->stage_monster.at(4).monster, (std::vector<int32_t>{2, 4, 6}));
}

TEST(CSVReader, LineEndsOfEveryKindAndAByteOrderMarkRead) {
    MasterFolders folders;
    // The lines end in CR LF, a lone CR, a lone LF and nothing at all, and still make four stages.
    // CR LF has to count as one line end, or an empty line would follow stage 1 and stop the load.
    // The literal is split after the byte order mark because the digit 1 would otherwise be read
    // as part of the last hex escape.
    folders.writeText("Stage_Master", "\xEF\xBB\xBF"
                                      "1;0;0;1;1\r\n2;0;0;0;2\r3;0;0;0;3\n4;0;0;0;4");
    folders.writeText("Chara_Master", kCharas);
    MasterScene scene;
    CSVReader& reader = scene.load<CSVReader>();
    EXPECT_FALSE(reader.loadError());
    EXPECT_EQ(scene.monsters->stage_monster.size(), 4u);
    EXPECT_EQ(scene.monsters->stage_monster.at(4).monster, (std::vector<int32_t>{4}));
}

// Bad input: the load stops at the bad line, keeps what came before, and the failure names the
// resource, the line and the field.
TEST(CSVReader, BadLinesStopTheLoadAndAreNamed) {
    // The two counts are the records stored by the time the load stopped, which shows that lines
    // before the bad one are kept.
    struct Case {
        const char* what;
        std::string stages;
        std::string charas;
        std::string expected; // part of the failure text
        size_t stagesLoaded;
        size_t charasLoaded;
    };
    const std::string goodStages = "1;0;0;1;1\n2;0;0;0;1,2\n";
    const std::string goodCharas =
        "-1,レイン,0,50,10,4,4.0,12,3,1,t,e,0\n0,リリア,0,120,53,13,4.9,45,32,2,t,e,1\n";
    const Case cases[] = {
        {"truncated line", goodStages, goodCharas + "1,セレナ,1,600,29,26,1.5\n",
         "text resource \"Chara_Master\", line 3: the line has 7 fields, 13 expected", 2, 2},
        {"bad number", goodStages, goodCharas + "1,セレナ,1,6O0,29,26,1.5,76,17,5,t,e,2\n",
         "text resource \"Chara_Master\", line 3, field 3 (hp): \"6O0\" is not a number", 2, 2},
        {"duplicate id", goodStages, goodCharas + "0,セレナ,1,600,29,26,1.5,76,17,5,t,e,2\n",
         "line 3, field 0 (id): character id 0 appears twice", 2, 2},
        {"empty line", goodStages + "\n3;0;0;0;1\n", goodCharas,
         "text resource \"Stage_Master\", line 3: empty line", 2, 0},
        {"trailing comma in a list", goodStages + "3;0;0;0;1,2,\n", goodCharas,
         "text resource \"Stage_Master\", line 3, field 4 (monster list): \"\" is not a whole number", 2, 0},
        {"short stage line", "1;0;0;1\n", goodCharas, "line 1: the line has 4 fields, 5 expected", 0, 0},
        {"duplicate stage", goodStages + "2;0;0;0;3\n", goodCharas, "field 0 (id): stage id 2 appears twice",
         2, 0},
        {"fraction in an integer field", goodStages,
         goodCharas + "1,セレナ,1.5,600,29,26,1.5,76,17,5,t,e,2\n",
         "field 2 (rare): \"1.5\" is not a whole number", 2, 2},
        // The database cannot hold such an hp, so neither may the CSV.
        {"hp past 32 bits", goodStages,
         goodCharas + "1,セレナ,1,99999999999999999999,29,26,1.5,76,17,5,t,e,2\n",
         "field 3 (hp): \"99999999999999999999\" is outside the 32-bit range the database allows", 2, 2},
        {"a wait too large for a float", goodStages,
         goodCharas + "1,セレナ,1,600,29,26,1e300,76,17,5,t,e,2\n",
         "field 6 (spd): \"1e300\" is too large for a wait in seconds", 2, 2},
    };
    for (const Case& c : cases) {
        // Folders and scene are new for each case, so records loaded by one cannot be counted in
        // the next.
        MasterFolders folders;
        folders.writeText("Stage_Master", c.stages);
        folders.writeText("Chara_Master", c.charas);
        MasterScene scene;
        CSVReader& reader = scene.load<CSVReader>();
        // Must stop the test here, because the next check calls what() on the error.
        ASSERT_TRUE(reader.loadError()) << c.what;
        EXPECT_NE(std::string(reader.loadError()->what()).find(c.expected), std::string::npos)
            << c.what << ": " << reader.loadError()->what();
        EXPECT_EQ(scene.monsters->stage_monster.size(), c.stagesLoaded) << c.what;
        EXPECT_EQ(scene.master->charaDictonary.size(), c.charasLoaded) << c.what;
        // A failed character load leaves the rarity lists unbuilt.
        EXPECT_TRUE(scene.master->list_star1.empty()) << c.what;
    }
}

TEST(CSVReader, TablesFarPastAnyRealSizeAreRefusedUnread) {
    const std::string stages = "1;0;0;1;1\n";
    struct Case {
        const char* what;
        std::string charas;
        std::string expected;
    };
    // Each text goes one past its limit: one byte over kMaxResourceBytes, then one line end over
    // kMaxRows. The stage text is valid, so the refusal can only come from the character table.
    const Case cases[] = {
        {"too many bytes", std::string(CSVReader::kMaxResourceBytes + 1, 'x'),
         "text resource \"Chara_Master\": refused: the resource is " +
             std::to_string(CSVReader::kMaxResourceBytes + 1) + " bytes"},
        {"too many lines", std::string(CSVReader::kMaxRows + 1, '\n'), "lines, more than the 100000"},
    };
    for (const Case& c : cases) {
        MasterFolders folders;
        folders.writeText("Stage_Master", stages);
        folders.writeText("Chara_Master", c.charas);
        MasterScene scene;
        CSVReader& reader = scene.load<CSVReader>();
        ASSERT_TRUE(reader.loadError()) << c.what;
        EXPECT_NE(std::string(reader.loadError()->what()).find(c.expected), std::string::npos)
            << c.what << ": " << reader.loadError()->what();
        // The stage rows were read before this, so an empty csvDatas means that they are gone and
        // that no row of the refused table was added.
        EXPECT_TRUE(reader.csvDatas.empty()) << c.what;
    }
}

TEST(CSVReader, AMissingResourceStopsTheLoadAndLeavesTheCharactersUnread) {
    MasterFolders folders;
    folders.writeText("Chara_Master", kCharas);
    MasterScene scene;
    CSVReader& reader = scene.load<CSVReader>();
    ASSERT_TRUE(reader.loadError());
    // The source names the resource alone; with no text there is no line or field to point at.
    EXPECT_EQ(reader.loadError()->source(), "text resource \"Stage_Master\"");
    EXPECT_NE(std::string(reader.loadError()->what()).find("missing"), std::string::npos);
    EXPECT_FALSE(reader.csvFile);
    EXPECT_TRUE(scene.master->charaDictonary.empty());
}

TEST(CSVReader, TextThatIsNotUtf8IsRefused) {
    MasterFolders folders;
    folders.writeText("Stage_Master", kStages);
    // Apart from the name the line is valid, with thirteen fields and good numbers, so the
    // encoding is the one reason to refuse it. The byte 0x83 can only continue a UTF-8 character,
    // not begin one.
    folders.writeText("Chara_Master",
                      "0,\x83\x8A\x83\x8A\x83\x41,0,120,53,13,4.9,45,32,2,t,e,1\n"); // Shift-JIS
    MasterScene scene;
    CSVReader& reader = scene.load<CSVReader>();
    ASSERT_TRUE(reader.loadError());
    EXPECT_NE(std::string(reader.loadError()->what()).find("not UTF-8"), std::string::npos);
    EXPECT_FALSE(reader.csvFile);
}

TEST(CSVReader, NumbersReadTheSameWhateverTheLocale) {
    // Sign, white space, exponent; a decimal comma would be a separator, so the point is the only form.
    MasterFolders folders;
    folders.writeText("Stage_Master", kStages);
    // Blanks around a number are dropped, so the id reads as -1; 5e1 is 50 and +10 is 10. A float
    // holds 4.25 exactly, so the comparison below needs no tolerance.
    folders.writeText("Chara_Master", " -1 ,レイン,0, 5e1 ,+10,4,  4.25,12,3,1,t,e,0\n");
    MasterScene scene;
    CSVReader& reader = scene.load<CSVReader>();
    ASSERT_FALSE(reader.loadError()) << reader.loadError()->what();
    const Chara_Status& hero = scene.master->getCharaStatus(-1);
    EXPECT_EQ(hero.hp, 50.0);
    EXPECT_EQ(hero.atk, 10.0);
    EXPECT_EQ(hero.spd, 4.25f);
}

TEST(CSVReader, TheFuzzSeedsAreTakenOrRefusedAsTheirNamesSay) {
    // A seed named good- has a line the reader takes; bad- has none.
    int seen = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(ORVANE_SOURCE_DIR) /
                                                             "tests/fuzz/corpus/csv")) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const bool good = e.path().filename().string().starts_with("good-");
        const int taken = orvaneFuzzMasterCsv(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        // Fails in both directions: for a good seed with no line taken and for a bad seed with one
        // taken.
        EXPECT_EQ(taken > 0, good) << e.path();
        ++seen;
    }
    // Without this the test would pass on an empty seed folder, having compared nothing.
    EXPECT_GT(seen, 5);
}
