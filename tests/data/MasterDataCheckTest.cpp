/*
 * Generates complete CSV tables, damages one spot per case and checks that MasterDataCheck finds
 * it. The path is the same each time: text files are written, a loader fills the components of the
 * manager object, and verify inspects that object. verify returns nothing for sound tables;
 * otherwise it returns one message naming the source and the place, which message() also keeps and
 * the log shows once. The last test builds the real game scene to see that such a message stops
 * the start.
 */
#include "data/MasterDataCheck.h"
#include "data/CSVReader.h"
#include "data/DataBase.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "scene/GameScene.h"
#include "tests/data/MasterFixture.h"
#include <gtest/gtest.h>
#include <sstream>

namespace {

// A full, sound pair of tables: the starting hero, four characters of each rarity, stages 1..250.
std::string charas(const std::string& extra = "", int skipRarity = -1) {
    std::ostringstream out;
    out << "-1,レイン,0,50,10,4,4.0,12,3,1,t,e,0\n";
    for (int id = 0; id < 20; ++id)
        if (id / 4 != skipRarity)
            out << id << ",c" << id << ',' << id / 4 << ",100,10,5,4.0,10,2,1,t,e," << id + 1 << '\n';
    return out.str() + extra;
}

// Every tenth stage names monster 49 in all three slots and has an empty list; the others have
// zero slots and take their monsters from the list. A smaller last cuts the table short.
std::string stages(int last = 250, const std::string& extra = "") {
    std::ostringstream out;
    for (int s = 1; s <= last; ++s) {
        if (s % 10 == 0)
            out << s << ";49;49;49;\n";
        else
            out << s << ";0;0;0;1,2,3\n";
    }
    return out.str() + extra;
}

// Both files must be written before the loader runs. The scene and folders are gone when this
// returns, so callers work with the returned text.
std::optional<std::string> checkCsv(const std::string& stageText, const std::string& charaText) {
    MasterFolders folders;
    folders.writeText("Stage_Master", stageText);
    folders.writeText("Chara_Master", charaText);
    MasterScene scene;
    scene.load<CSVReader>();
    return MasterDataCheck::verify(*scene.manager);
}

} // namespace

TEST(MasterDataCheck, SoundTablesPass) {
    LogCapture log;
    EXPECT_FALSE(checkCsv(stages(), charas()));
    EXPECT_FALSE(MasterDataCheck::failed());
    EXPECT_EQ(log.count("master data error"), 0);
}

TEST(MasterDataCheck, ShortOrBrokenTablesStopTheStartWithOneNamedLine) {
    struct Case {
        const char* what;
        std::string stages;
        std::string charas;
        std::string expected;
    };
    // Fields are counted from 0 but lines from 1, so hp is field 3. The "1OO" in that row is
    // written with two letters O. Where a stage row is replaced, the search text starts with a
    // line break so that 7 cannot match inside 17, and the position found in one stages() text
    // fits the other because both are identical. Monster 65 and picture 101 are each one past the
    // last that exists.
    const Case cases[] = {
        {"stages missing", stages(100), charas(),
         "text resource \"Stage_Master\": stage ids 101–250 are missing"},
        {"no starting hero", stages(), charas().substr(charas().find('\n') + 1),
         "text resource \"Chara_Master\": no row with id -1"},
        {"empty rarity", stages(), charas("", 2), "the rarity list star3 is empty"},
        {"failed row", stages(), charas("20,x,0,1OO,10,5,4.0,10,2,1,t,e,21\n"),
         "text resource \"Chara_Master\", line 22, field 3 (hp): \"1OO\" is not a number"},
        {"no monster for a stage",
         stages(250, "").replace(stages().find("\n7;0;0;0;1,2,3"), 14, "\n7;0;0;0;"), charas(),
         "text resource \"Stage_Master\", id 7, monster list: empty while monster_3 is 0"},
        {"monster without a picture", stages().replace(stages().find("\n20;49;49;49;"), 13, "\n20;0;0;65;"),
         charas(), "id 20, monster_3: monster 65 has no picture"},
        {"no hit points", stages(), charas("20,x,0,0,10,5,4.0,10,2,1,t,e,21\n"),
         "id 20, max_hp: must be above 0"},
        {"picture index out of range", stages(), charas("20,x,0,10,10,5,4.0,10,2,1,t,e,101\n"),
         "id 20, texutre_id: 101 has no picture"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const auto message = checkCsv(c.stages, c.charas);
        ASSERT_TRUE(message) << c.what;
        EXPECT_NE(message->find(c.expected), std::string::npos) << c.what << ": " << *message;
        EXPECT_EQ(MasterDataCheck::message(), *message);
        EXPECT_EQ(log.count("master data error"), 1) << c.what; // logged once, with the window's text
    }
}

TEST(MasterDataCheck, NamesTheDatabaseForTheDatabaseLoader) {
    MasterFolders folders;
    MasterScene scene;
    // With this loader on the manager, the message must name the database file and table, not a
    // text resource.
    scene.load<DataBase>(); // no database file at all
    const auto message = MasterDataCheck::verify(*scene.manager);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("database Orvane_Tide.db, table Chara_Master"), std::string::npos) << *message;
}

TEST(MasterDataCheck, AManagerWithoutALoaderIsNamed) {
    HeadlessEngine h;
    GameObject& o = h.scene().CreateObject("Manager");
    o.AddComponent<Chara_Master>();
    // The object has a character table but neither CSVReader nor DataBase, so there is no source
    // to name and the message says that instead.
    const auto message = MasterDataCheck::verify(o);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("no master loader"), std::string::npos);
}

TEST(MasterDataCheck, TheGameSceneRefusesToStartWithAWindowSayingWhy) {
    namespace fs = std::filesystem;
    MasterFolders folders;
    // The shipped pack with a cut stage table.
    for (const auto& entry : fs::directory_iterator(ORVANE_TEST_ASSETS))
        if (entry.path().filename() != "text")
            fs::create_symlink(entry.path(), fs::path(folders.assets()) / entry.path().filename());
    // The text folder was left out of the links above, because writing the cut table through a
    // link would change the shipped assets. The character table is copied unchanged, so the stage
    // table is the only fault.
    fs::copy_file(fs::path(ORVANE_TEST_ASSETS) / "text" / "Chara_Master.csv",
                  fs::path(folders.assets()) / "text" / "Chara_Master.csv");
    // The second row ends after three fields, and every later stage is absent.
    folders.writeText("Stage_Master", "1;0;0;0;1,2\n2;0;0\n");

    HeadlessEngine h;
    GameSceneConfig config;
    config.headless = true; // the refusal window is the same in both modes; no time service is asked
    GameScene::build(h.scene(), config);
    ASSERT_FALSE(GameScene::startupError().empty());
    EXPECT_NE(GameScene::startupError().find("Stage_Master"), std::string::npos) << GameScene::startupError();

    GameObject* window = h.scene().Find("StartupError");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->activeInHierarchy());
    std::vector<Text*> texts;
    window->GetComponentsInChildren<Text>(texts);
    // The texts are joined, so the checks do not depend on which component shows which line.
    std::string shown;
    for (const Text* t : texts)
        shown += t->getText() + "\n";
    EXPECT_NE(shown.find("起動できません"), std::string::npos) << shown;
    EXPECT_NE(shown.find("ゲームデータが壊れています。"), std::string::npos) << shown;
    EXPECT_NE(shown.find(GameScene::startupError()), std::string::npos) << shown;
    // Nothing of the game runs behind it.
    h.frames(2);
    // Running frames first shows that no GameManager appears later either, not just that build
    // made none.
    EXPECT_EQ(h.scene().FindObjectOfType<GameManager>(), nullptr);
}
