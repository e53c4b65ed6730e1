/*
 * Plays short sessions, lets them save, and starts new games on the files they leave, checking
 * what comes back and what happens to damaged files. session() takes the files out of one
 * GameFixture, and savefiles::put lays them into the next one's folder before its first frame,
 * which is when the game loads. 0000 holds the game's parameters, 0001 the hero, 0002 the monster,
 * 0003 the souls and 0004 the options. A save call is mostly a request: a later frame, a pause or
 * flushNow hands it to the writer thread, so tests do one of these before they read the disk.
 */
#include "battle/AutoButton.h"
#include "battle/SoulController.h"
#include "data/Chara_Master.h"
#include "data/Game_Parameter.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "tests/save/SaveFiles.h"
#include "tests/scene/GameFixture.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using savefiles::Files;

// Declared by hand, so the compiler cannot compare it with the definition: name, parameters and C
// linkage have to be kept the same in both places.
extern "C" int orvaneFuzzCharaStatus(const uint8_t* data, size_t size);

namespace {

// Used as the network time, in seconds since 1970. Setting start_time to it is what makes a
// last-seen time known.
constexpr int64_t kNow = 1'700'000'000;

// Dereferences what it finds, so a Chara_Master must be in the scene; the callers run at least one
// frame first.
Chara_Master& master(GameFixture& g) {
    return *g.scene().FindObjectOfType<Chara_Master>();
}

// Reads the record back from the bytes on disk, not from the running game, so comparing it with
// the live status tests the whole round trip.
Chara_Status savedStatus(GameFixture& g, const char* file, const char* key) {
    return Chara_Status::FromJson(savefiles::values(g.dataDir() / file).get<std::string>(key));
}

// A session that leaves a save behind: its files, taken when it ends.
template <class Play> Files session(Play play) {
    GameFixture g;
    // The game loads in this frame. If play ran before it, the load could replace what play has
    // set.
    g.frames(1);
    play(g);
    // Read before g is destroyed; what is not on disk by now is not in the result.
    return savefiles::take(g.dataDir());
}

} // namespace

TEST(SaveManager, ManyRequestsInAFrameWriteTheFileOnceWithTheValuesAtTheEnd) {
    GameFixture g;
    g.frames(2);
    // Counted from here, so that writes made while the game starts up do not matter.
    const int before = g.save().writes_player;
    for (int i = 0; i < 3; ++i)
        g.hero().damage(2, {0, 0, 0});
    // With the three hits above, the fourth change within one frame.
    g.hero().addExp(5);
    g.frames(1);
    EXPECT_EQ(g.save().writes_player, before + 1);
    const Chara_Status saved = savedStatus(g, "0001.kvf", "KEY_PLAYER_STATUS");
    EXPECT_EQ(saved.hp, g.hero().status.hp);
    EXPECT_EQ(saved.exp, g.hero().status.exp);
    EXPECT_EQ(saved, g.hero().status);
}

TEST(SaveManager, WithAFlushIntervalRequestsWaitForItAndAPauseWritesThemAtOnce) {
    GameFixture g;
    g.frames(2);
    g.save().min_flush_interval = 1.0; // as the headless runner sets it
    g.frames(61);                      // the first flush after the change opens a fresh interval
    const int before = g.save().writes_player;
    g.hero().damage(2, {0, 0, 0});
    // 30 frames of 1/60 s are half the interval; the 31 after them bring it to 61 frames, just
    // over the full second.
    g.frames(30);
    EXPECT_EQ(g.save().writes_player, before); // asked for, not yet due
    g.frames(31);
    EXPECT_EQ(g.save().writes_player, before + 1);
    EXPECT_EQ(savedStatus(g, "0001.kvf", "KEY_PLAYER_STATUS"), g.hero().status);

    g.hero().damage(2, {0, 0, 0});
    g.frames(1);
    // One frame is far short of the interval, so the request is still waiting when the pause
    // comes.
    EXPECT_EQ(g.save().writes_player, before + 1);
    g.scene().runApplicationPause(true); // the app goes away before the interval is over
    EXPECT_EQ(g.save().writes_player, before + 2);
    EXPECT_EQ(savedStatus(g, "0001.kvf", "KEY_PLAYER_STATUS"), g.hero().status);
}

// The writer thread reads each file's values from buffers the frame refills for the next write: writes
// handed over faster than the disk takes them still leave the newest values of every file, whole.
TEST(SaveManager, WritesHandedOverFasterThanTheDiskLeaveTheNewestValuesOfEachFile) {
    GameFixture g;
    g.frames(2);
    GameManager& gm = g.manager();
    for (int id : {5, 12, 20})
        gm.setNewSoul(id, master(g).getCharaStatus(id));
    // No frame runs between rounds, so the writes follow one another as fast as they can be handed
    // over. Each round changes a value in the files of the parameters, the hero, the monster and
    // the souls.
    for (int round = 1; round <= 25; ++round) {
        g.hero().status.level = round;
        g.monster().status.hp = 100.0 + round;
        gm.soul_list[12]->status.break_through = round;
        if (round == 13) gm.setNewSoul(30, master(g).getCharaStatus(30)); // the roster grows mid-way
        gm.diamond_num = round;
        g.save().saveAll();
        // Hands over this round's values now; otherwise the requests of all rounds would merge
        // into one write at the next frame.
        g.save().flushNow();
    }
    // Until the writer is done, a file may still hold an earlier round.
    g.save().waitForWrites();
    EXPECT_EQ(savedStatus(g, "0001.kvf", "KEY_PLAYER_STATUS"), g.hero().status);
    EXPECT_EQ(savedStatus(g, "0002.kvf", "KEY_ENEMY_STATUS"), g.monster().status);
    EXPECT_EQ(savefiles::values(g.dataDir() / "0000.kvf").get<int32_t>("KEY_DIAMOND_NUM"), 25);
    const auto souls = savefiles::values(g.dataDir() / "0003.kvf").get<IntStringMap>("KEY_SOUL_LIST");
    // Compared with the live list, which gained soul 30 in round 13, so a soul lost or left over
    // shows here.
    ASSERT_EQ(souls.size(), gm.soul_list_ids.size());
    for (int32_t id : gm.soul_list_ids) {
        // Stops the test before a missing entry is dereferenced on the next line.
        ASSERT_TRUE(souls.contains(id)) << "soul " << id;
        EXPECT_EQ(Chara_Status::FromJson(*souls.find(id)), gm.soul_list[id]->status) << "soul " << id;
    }
}

TEST(SaveManager, AFirstLaunchStartsFromTheFirstHeroAndWritesNoParametersUntilAsked) {
    GameFixture g;
    g.frames(3);
    // Id -1 is the row of the first hero, which a new game starts with.
    Chara_Status row = master(g).getCharaStatus(-1);
    EXPECT_EQ(g.hero().status.id, -1);
    EXPECT_EQ(g.hero().status.hp, row.max_hp);
    EXPECT_EQ(g.hero().max_hp, row.max_hp);
    EXPECT_EQ(g.manager().diamond_text->getText(), "0");
    EXPECT_EQ(g.manager().now_stage, 1);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(fs::exists(g.dataDir() / "0000.kvf"));
    EXPECT_FALSE(fs::exists(g.dataDir() / "0004.kvf"));

    g.save().saveParam();
    g.frames(1);
    KeyValueFile game = savefiles::values(g.dataDir() / "0000.kvf");
    // The order of the keys counts too. KEY_PRE_TIME is not among them, as no network time has
    // been set.
    EXPECT_EQ(game.keys(), (std::vector<std::string>{"KEY_PLAY_TIME", "KEY_NOW_STAGE", "KEY_MAX_STAGE",
                                                     "KEY_TUTORIAL", "KEY_AUTO_MODE", "KEY_TENSEI_NUM",
                                                     "KEY_BGM", "KEY_SE", "KEY_DIAMOND_NUM"}));
}

TEST(SaveManager, EverythingSurvivesARestart) {
    // Filled inside the session and kept out here, since the game they are copied from is gone
    // when it returns.
    Chara_Status hero, monster;
    Files files = session([&](GameFixture& g) {
        GameManager& gm = g.manager();
        gm.now_stage = 37;
        gm.max_stage = 42;
        gm.is_tutorial = false;
        gm.is_auto = true;
        gm.tensei_num = 3;
        gm.diamond_num = 55;
        Game_Parameter::bgm = 70;
        Game_Parameter::se = 20;
        Game_Parameter::play_time = 1234.5f;
        // Deliberately not in rising order, so a load that sorted the souls by id would fail the
        // order check below.
        for (int id : {5, -1, 12})
            gm.setNewSoul(id, master(g).getCharaStatus(id));
        gm.changeSoulEnable(12, false);
        gm.soul_list[5]->status.break_through = 4;
        // The hero becomes character 5, which is why soul 5 is expected to be hidden after the
        // restart.
        g.hero().setNewChara(master(g).getCharaStatus(5), true);
        g.hero().status.level = 7;
        // Like 77.5 below, a number that binary floating point holds exactly.
        g.hero().status.hp = 123.25;
        g.monster().status.hp = 77.5;
        hero = g.hero().status;
        monster = g.monster().status;
        Game_Parameter::is_shouene = true;
        Game_Parameter::is_damage_text = false;
        g.save().saveOption();
        g.save().saveAll();
        g.frames(1);
    });

    GameFixture g;
    // Must come before the first frame; files laid down later would miss the load.
    savefiles::put(g.dataDir(), files);
    LogCapture log;
    g.frames(1);
    GameManager& gm = g.manager();
    EXPECT_EQ(gm.now_stage, 37);
    EXPECT_EQ(gm.max_stage, 42);
    EXPECT_FALSE(gm.is_tutorial);
    EXPECT_TRUE(gm.is_auto);
    EXPECT_EQ(gm.tensei_num, 3);
    EXPECT_EQ(gm.diamond_num, 55);
    EXPECT_EQ(gm.diamond_text->getText(), "55");
    EXPECT_EQ(gm.stage_text->getText(), "37");
    EXPECT_EQ(Game_Parameter::bgm, 70);
    EXPECT_EQ(Game_Parameter::se, 20);
    // Not an equality, because the frame that loads may already add its own play time.
    EXPECT_GE(Game_Parameter::play_time, 1234.5f);
    EXPECT_FALSE(g.save().Tutrial_Window->activeSelf());
    EXPECT_TRUE(Game_Parameter::is_shouene);
    EXPECT_FALSE(Game_Parameter::is_damage_text);
    // The effect of the saved is_shouene; without it the rate is 60.
    EXPECT_EQ(Application::targetFrameRate(), 30);

    EXPECT_EQ(g.hero().status, hero);
    EXPECT_EQ(g.monster().status.hp, monster.hp);
    EXPECT_EQ(g.monster().status, monster);
    // The souls come back in their order; the hero's own character hides its soul.
    EXPECT_EQ(gm.soul_list_ids, (std::vector<int>{5, -1, 12}));
    EXPECT_FALSE(gm.soul_list[5]->gameObject().activeSelf());
    EXPECT_TRUE(gm.soul_list[-1]->gameObject().activeSelf());
    EXPECT_TRUE(gm.soul_list[12]->gameObject().activeSelf());
    EXPECT_FALSE(gm.soul_list[12]->status.enabled);
    EXPECT_EQ(gm.soul_list[5]->status.break_through, 4);
    EXPECT_FALSE(log.contains("could not")) << log.text();
}

TEST(SaveManager, TheLastSeenTimeIsSavedOnlyOnceANetworkTimeIsKnown) {
    Files offline = session([](GameFixture& g) {
        g.save().saveParam();
        g.frames(1);
        EXPECT_FALSE(savefiles::values(g.dataDir() / "0000.kvf").hasKey("KEY_PRE_TIME"));
    });
    {
        GameFixture g;
        savefiles::put(g.dataDir(), offline);
        g.frames(1);
        // 0 stands for no known time.
        EXPECT_EQ(Game_Parameter::pre_end_time, 0);
    }
    Files online = session([](GameFixture& g) {
        g.manager().start_time = kNow;
        // The saved time is start_time plus the seconds played. From 12.7 the frame adds a little
        // more, so the result is kNow + 12 or, at most, kNow + 13.
        Game_Parameter::one_play_time = 12.7f;
        g.save().saveParam();
        g.frames(1);
    });
    GameFixture g;
    savefiles::put(g.dataDir(), online);
    g.frames(1);
    EXPECT_GE(Game_Parameter::pre_end_time, kNow + 12);
    EXPECT_LE(Game_Parameter::pre_end_time, kNow + 13);
}

TEST(SaveManager, ALastSeenTimeBefore1970IsIgnoredAndTheRestLoads) {
    Files files = session([](GameFixture& g) {
        g.manager().now_stage = 9;
        g.manager().max_stage = 9;
        g.save().saveParam();
        g.frames(1);
    });
    {
        KeyValueFile f = *KeyValueFile::decode(files.at("0000.kvf")).file;
        // Two hours before 1970. The file is encoded again below, so it is well formed and only
        // this value is odd.
        f.set("KEY_PRE_TIME", int64_t{-7200});
        files["0000.kvf"] = f.encode();
    }
    GameFixture g;
    savefiles::put(g.dataDir(), files);
    LogCapture log;
    g.frames(1);
    EXPECT_EQ(g.manager().now_stage, 9);
    EXPECT_EQ(Game_Parameter::pre_end_time, 0);
    EXPECT_TRUE(log.contains("KEY_PRE_TIME -7200 is before 1970")) << log.text();
    // An ignored time does not count as damage: the file itself stays in use.
    EXPECT_TRUE(savefiles::keptAside(g.dataDir()).empty());
}

TEST(SaveManager, PausingWritesTheLastSeenTimeAtOnceOnlyWithANetworkTime) {
    GameFixture g;
    g.frames(1);
    g.scene().runApplicationPause(true);
    EXPECT_FALSE(fs::exists(g.dataDir() / "0000.kvf"));
    EXPECT_EQ(Game_Parameter::pre_end_time, 0);

    g.manager().start_time = kNow;
    Game_Parameter::one_play_time = 30.9f;
    g.scene().runApplicationPause(true);
    // No frame runs between setting 30.9 and the pause, so the result is exact: the fraction is
    // dropped and 30 seconds are added.
    EXPECT_EQ(savefiles::values(g.dataDir() / "0000.kvf").get<int64_t>("KEY_PRE_TIME"), kNow + 30);
    EXPECT_EQ(Game_Parameter::pre_end_time, kNow + 30);
}

TEST(SaveManager, PowerSavingFromTheOptionsFileSetsTheFrameRate) {
    // Both settings are tried, so a game that ignored the file would fail one of them.
    for (bool shouene : {true, false}) {
        GameFixture g;
        KeyValueFile f("0004.kvf");
        for (const char* k : {"KEY_OPTION_FPS", "KEY_OPTION_DMG_TXT", "KEY_OPTION_EXP_BALL",
                              "KEY_OPTION_EXP_TXT", "KEY_OPTION_EFFECT"})
            f.set(k, true);
        // Replaces the true set in the loop above; the other four options stay the same in both
        // runs.
        f.set("KEY_OPTION_FPS", shouene);
        savefiles::store(g.dataDir() / "0004.kvf", f);
        g.frames(1);
        EXPECT_EQ(Application::targetFrameRate(), shouene ? 30 : 60) << shouene;
    }
}

TEST(SaveManager, AHeroSavedDeadComesBackDeadAndTheReincarnationWindowOpens) {
    Files files = session([](GameFixture& g) {
        g.hero().status.hp = 0;
        g.hero().setIsDead(true);
        g.save().savePlayer();
        g.frames(1);
    });
    GameFixture g;
    savefiles::put(g.dataDir(), files);
    g.frames(1);
    EXPECT_TRUE(g.hero().isDead());
    EXPECT_TRUE(g.manager().is_game_wait);
    g.advanceSeconds(1.1f);
    EXPECT_TRUE(g.hero().tensei_window->activeSelf());
}

// Off until the effect presenter finds the monster on creation: its death effect runs during the first
// frame's loads, before the presenter's own first frame, and stops the death routine.
TEST(SaveManager, AMonsterSavedDeadFinishesDyingAndTheStageAdvances) {
    Files files = session([](GameFixture& g) {
        g.manager().now_stage = 3;
        g.manager().max_stage = 3;
        g.monster().status.hp = 0;
        g.monster().setIsDead(true);
        // Stage and monster are in different files, so both have to be requested.
        g.save().saveParam();
        g.save().saveEnemy();
        g.frames(1);
    });
    GameFixture g;
    savefiles::put(g.dataDir(), files);
    g.frames(1);
    // Loading alone must not advance the stage; that comes with the end of the dying, within the
    // next two seconds.
    EXPECT_EQ(g.manager().now_stage, 3);
    g.advanceSeconds(2);
    EXPECT_EQ(g.manager().now_stage, 4);
    EXPECT_FALSE(g.monster().isDead());
}

TEST(SaveManager, AfterDeleteSaveOnlyOptionsAndTheLastSeenTimeAreWritten) {
    Files files = session([](GameFixture& g) {
        g.save().saveAll();
        g.frames(1);
        // ASSERT leaves only this lambda, so after a failure here the restart below still runs.
        for (const char* f : {"0000.kvf", "0001.kvf", "0002.kvf", "0003.kvf"})
            ASSERT_TRUE(fs::exists(g.dataDir() / f)) << f;

        g.save().deleteSave();
        // The backups have to go as well, or the next start could load the deleted game from them.
        for (const char* f : {"0000.kvf", "0001.kvf", "0002.kvf", "0003.kvf", "0000.kvf.bak", "0001.kvf.bak"})
            EXPECT_FALSE(fs::exists(g.dataDir() / f)) << f;
        // After the deletion the running game still asks for saves; none of them may bring the
        // four files back.
        g.hero().damage(5, {0, 0, 0});
        g.save().saveAll();
        g.frames(3);
        for (const char* f : {"0000.kvf", "0001.kvf", "0002.kvf", "0003.kvf"})
            EXPECT_FALSE(fs::exists(g.dataDir() / f)) << f;

        Game_Parameter::is_effect = false;
        g.save().saveOption();
        // Read without a frame in between: the options must be on disk when saveOption returns.
        EXPECT_FALSE(savefiles::values(g.dataDir() / "0004.kvf").get<bool>("KEY_OPTION_EFFECT"));

        g.manager().start_time = kNow;
        Game_Parameter::one_play_time = 3;
        g.scene().runApplicationPause(true);
        KeyValueFile left = savefiles::values(g.dataDir() / "0000.kvf");
        // The pause makes a new 0000.kvf with this one key and nothing of the deleted game.
        EXPECT_EQ(left.keys(), std::vector<std::string>{"KEY_PRE_TIME"});
        EXPECT_EQ(left.get<int64_t>("KEY_PRE_TIME"), kNow + 3);
    });

    // The next start is a new game that still knows when the player left.
    GameFixture next;
    savefiles::put(next.dataDir(), files);
    LogCapture log;
    next.frames(1);
    EXPECT_EQ(next.hero().status.id, -1);
    EXPECT_EQ(next.manager().now_stage, 1);
    EXPECT_TRUE(next.manager().is_tutorial);
    EXPECT_EQ(Game_Parameter::pre_end_time, kNow + 3);
    EXPECT_FALSE(Game_Parameter::is_effect);
    // A parameters file with only the last-seen time must not be reported as damaged, though other
    // files with a missing key are.
    EXPECT_FALSE(log.contains("save file")) << log.text();
}

// --- damaged files
// -------------------------------------------------------------------------------------------

namespace {

// Two sessions' worth of saving: every file's backup holds the first values, the file the second.
struct TwoVersions {
    Files files;
    TwoVersions() {
        files = session([](GameFixture& g) {
            Chara_Master& m = master(g);
            // Gives each of the five files one value of its own, so a test can later tell which
            // version of which file was loaded.
            auto write = [&](int stage, int level, double monsterHp, int soul, bool effect) {
                g.manager().now_stage = stage;
                g.manager().max_stage = stage;
                g.hero().status.level = level;
                g.monster().status.hp = monsterHp;
                g.manager().setNewSoul(soul, m.getCharaStatus(soul));
                Game_Parameter::is_effect = effect;
                g.save().saveOption();
                g.save().saveAll();
                g.frames(1);
                g.save().waitForWrites(); // two versions on disk, the first as the backup
            };
            write(10, 3, 30, 1, true);
            // Adds soul 2 to soul 1, so the newer soul file holds two and its backup one.
            write(20, 4, 40, 2, false);
        });
    }
};

// One value from each file, in the order 0000 to 0004.
struct Seen {
    int stage, level;
    double monsterHp;
    size_t souls;
    bool effect;
};

Seen seen(GameFixture& g) {
    return {g.manager().now_stage, g.hero().status.level, g.monster().status.hp, g.manager().soul_list.size(),
            Game_Parameter::is_effect};
}

// Changes values inside a save file and encodes it again, so the result decodes well and only its
// contents are wrong. The file passed in must itself decode, as the result is dereferenced.
std::string resealed(const std::string& file, const std::function<void(KeyValueFile&)>& edit) {
    auto d = KeyValueFile::decode(file);
    KeyValueFile f = *d.file;
    edit(f);
    return f.encode();
}

} // namespace

TEST(SaveManager, ADamagedFileLoadsItsBackupIsKeptAsideAndStopsNothingElse) {
    TwoVersions two;
    const Seen second{20, 4, 40, 2, false};
    const Seen first{10, 3, 30, 1, true};
    struct Case {
        const char* file;
        const char* what;
        std::function<std::string(const std::string&)> damage;
    };
    // The length is given because the text begins with a zero byte, at which a plain C string
    // would end.
    auto garbage = [](const std::string&) { return std::string("\x00\x13garbage", 9); };
    auto truncated = [](const std::string& s) { return s.substr(0, s.size() / 2); };
    auto flipped = [](const std::string& s) {
        std::string t = s;
        // One bit changes and the length does not, so the size cannot give the damage away.
        t[t.size() / 2] ^= 0x20;
        return t;
    };
    auto badRecord = [](const char* key) {
        // key is captured by value: this function is stored in the table and called after
        // badRecord has returned.
        return [key](const std::string& s) {
            return resealed(s, [&](KeyValueFile& f) { f.set(key, "{\"hp\": "); });
        };
    };
    std::vector<Case> cases = {
        {"0000.kvf", "garbage", garbage},
        {"0000.kvf", "a key missing",
         [](const std::string& s) {
             // The file decodes, but a missing key is enough to make it count as damaged.
             return resealed(s, [](KeyValueFile& f) { f.remove("KEY_MAX_STAGE"); });
         }},
        {"0000.kvf", "stage 0",
         [](const std::string& s) {
             return resealed(s, [](KeyValueFile& f) { f.set("KEY_NOW_STAGE", 0); });
         }},
        {"0000.kvf", "a value of another kind",
         [](const std::string& s) { return resealed(s, [](KeyValueFile& f) { f.set("KEY_BGM", "loud"); }); }},
        {"0001.kvf", "truncated", truncated},
        {"0001.kvf", "a hero record that does not parse", badRecord("KEY_PLAYER_STATUS")},
        {"0001.kvf", "a hero record of level 0",
         [](const std::string& s) {
             return resealed(s, [](KeyValueFile& f) {
                 Chara_Status cs = Chara_Status::FromJson(f.get<std::string>("KEY_PLAYER_STATUS"));
                 // The record still parses; it is refused for the value alone, as levels start at
                 // 1.
                 cs.level = 0;
                 f.set("KEY_PLAYER_STATUS", cs.ToJson());
             });
         }},
        {"0002.kvf", "a flipped bit", flipped},
        {"0002.kvf", "a monster record that does not parse", badRecord("KEY_ENEMY_STATUS")},
        {"0003.kvf", "one soul record that does not parse",
         [](const std::string& s) {
             return resealed(s, [](KeyValueFile& f) {
                 IntStringMap m = f.get<IntStringMap>("KEY_SOUL_LIST");
                 // Soul 1 is still readable, yet the whole file is given up for its backup, so one
                 // soul is expected and not two.
                 m.set(2, "[]");
                 f.set("KEY_SOUL_LIST", m);
             });
         }},
        {"0004.kvf", "empty", [](const std::string&) { return std::string(); }},
    };
    for (const auto& c : cases) {
        GameFixture g;
        // A fresh copy for each case, so the damage of one does not reach the next.
        Files files = two.files;
        const std::string damaged = c.damage(files.at(c.file));
        // Only the file is replaced. Its .bak stays whole and supplies the first version.
        files[c.file] = damaged;
        savefiles::put(g.dataDir(), files);
        LogCapture log;
        g.frames(1);
        Seen s = seen(g);
        const std::string f = c.file;
        // In this and the next four checks, only the damaged file falls back to the first version;
        // the others must show the second. A bad 0001.kvf gives level 3 but still stage 20.
        EXPECT_EQ(s.stage, f == "0000.kvf" ? first.stage : second.stage) << c.what;
        EXPECT_EQ(s.level, f == "0001.kvf" ? first.level : second.level) << c.what;
        EXPECT_EQ(s.monsterHp, f == "0002.kvf" ? first.monsterHp : second.monsterHp) << c.what;
        EXPECT_EQ(s.souls, f == "0003.kvf" ? first.souls : second.souls) << c.what;
        EXPECT_EQ(s.effect, f == "0004.kvf" ? first.effect : second.effect) << c.what;
        EXPECT_EQ(log.count("save file " + f), 1) << c.what << "\n" << log.text();

        // The damaged bytes are kept as they were, and later writes leave them alone.
        auto aside = savefiles::keptAside(g.dataDir());
        // Checked with ASSERT because aside[0] is read below.
        ASSERT_EQ(aside.size(), 1u) << c.what;
        // Asks for every file to be written again, which must neither change the kept copy nor
        // make another.
        g.save().saveAll();
        g.save().saveOption();
        g.frames(2);
        EXPECT_EQ(savefiles::read(g.dataDir() / aside[0]), damaged) << c.what;
        EXPECT_EQ(savefiles::keptAside(g.dataDir()).size(), 1u) << c.what;
    }
}

TEST(SaveManager, WithTheBackupDamagedTooTheFileStartsNewAndTheOthersStillLoad) {
    TwoVersions two;
    GameFixture g;
    Files files = two.files;
    files["0001.kvf"] = "not a save file";
    // Cut to its first 40 bytes, so there is no good version of the hero left.
    files["0001.kvf.bak"] = files["0001.kvf.bak"].substr(0, 40);
    savefiles::put(g.dataDir(), files);
    LogCapture log;
    g.frames(1);
    EXPECT_EQ(g.hero().status.id, -1); // a new hero
    EXPECT_EQ(g.hero().status.level, 1);
    EXPECT_EQ(g.manager().now_stage, 20);
    EXPECT_EQ(g.monster().status.hp, 40);
    EXPECT_EQ(g.manager().soul_list.size(), 2u);
    EXPECT_EQ(log.count("save file 0001.kvf"), 1) << log.text();
    // The file and its backup are both kept, though the log speaks of the file only once.
    EXPECT_EQ(savefiles::keptAside(g.dataDir()).size(), 2u);
}

TEST(SaveManager, TheRecordReaderTakesWhatTheGameWritesAndRefusesTheDamagedSeeds) {
    // Each seed's name says whether the reader must take it.
    int seen = 0;
    for (const auto& e : fs::directory_iterator(fs::path(ORVANE_SOURCE_DIR) / "tests/fuzz/corpus/status")) {
        const std::string text = savefiles::read(e.path());
        const bool good = e.path().filename().string().starts_with("good-");
        std::string why;
        EXPECT_EQ(SaveManager::readStatus(text, why).has_value(), good) << e.path() << ": " << why;
        // The result is not used: the same bytes only have to pass through this entry point
        // without a crash.
        orvaneFuzzCharaStatus(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        ++seen;
    }
    // Without this an empty folder would let the test pass with nothing read.
    EXPECT_GT(seen, 5);
}

TEST(SaveManager, EveryWriteReadsBackAndARecordThatWouldNotIsRefusedKeepingTheLastGoodFile) {
    GameFixture g;
    g.frames(2);
    // Ordinary play: every file the game writes is the state it was written from.
    g.hero().addExp(1e6);
    g.manager().setNewSoul(3, master(g).getCharaStatus(3));
    g.save().saveAll();
    g.save().saveOption();
    g.frames(1);
    EXPECT_EQ(savedStatus(g, "0001.kvf", "KEY_PLAYER_STATUS"), g.hero().status);
    EXPECT_EQ(savedStatus(g, "0002.kvf", "KEY_ENEMY_STATUS"), g.monster().status);
    EXPECT_EQ(Chara_Status::FromJson(
                  *savefiles::values(g.dataDir() / "0003.kvf").get<IntStringMap>("KEY_SOUL_LIST").find(3)),
              g.manager().soul_list[3]->status);
    // values() gives an empty set for a file it cannot read, so this also shows that each one
    // decodes.
    for (const char* f : {"0000.kvf", "0001.kvf", "0002.kvf", "0003.kvf", "0004.kvf"})
        EXPECT_FALSE(savefiles::values(g.dataDir() / f).empty()) << f;
    // Kept as raw bytes, so the comparison below would notice any rewrite at all.
    const std::string good = savefiles::read(g.dataDir() / "0001.kvf");

    // A hero strong past what the numbers hold: the next level-up makes an experience of infinity,
    // which JSON cannot carry. The write is refused, once, and the good file and its backup stay.
    LogCapture log;
    // A double ends near 1.8e308, so two numbers of this size already add up to infinity.
    g.hero().status.atk = 1e308;
    g.hero().status.next_atk = 1e308;
    g.hero().addExp(1e9);
    g.frames(1);
    // A second request while the hero still cannot be written: the refusal must not be logged
    // again.
    g.hero().addExp(1);
    g.frames(1);
    EXPECT_EQ(savefiles::read(g.dataDir() / "0001.kvf"), good);
    EXPECT_EQ(log.count("save file 0001.kvf was not written: KEY_PLAYER_STATUS"), 1) << log.text();
    EXPECT_TRUE(log.contains("the last good file stays")) << log.text();
}

TEST(SaveManager, StageAndLevelStopAtTheirHighestInsteadOfWrapping) {
    Files files = session([](GameFixture& g) {
        g.manager().now_stage = g.manager().max_stage = GameManager::kMaxStage;
        // Clearing the highest stage must neither go past it nor wrap round.
        g.manager().clearStage();
        EXPECT_EQ(g.manager().now_stage, GameManager::kMaxStage);
        EXPECT_EQ(g.manager().max_stage, GameManager::kMaxStage);
        g.hero().status.level = Chara_Status::kMaxLevel;
        // Far more experience than the last level could need, yet the level has to stay.
        g.hero().addExp(1e300);
        EXPECT_EQ(g.hero().status.level, Chara_Status::kMaxLevel);
        g.save().saveAll();
        g.frames(1);
    });
    {
        GameFixture g;
        savefiles::put(g.dataDir(), files);
        LogCapture log;
        g.frames(1);
        EXPECT_EQ(g.manager().now_stage, GameManager::kMaxStage);
        EXPECT_EQ(g.hero().status.level, Chara_Status::kMaxLevel);
        // The highest stage and level are themselves valid, so they load without a complaint.
        EXPECT_FALSE(log.contains("could not")) << log.text();
    }
    // Beyond the highest (a hand-edited save) is no stage the game can play on: the backup is used.
    for (int32_t stage : {GameManager::kMaxStage + 1, std::numeric_limits<int32_t>::max()}) {
        Files edited = files;
        KeyValueFile f = *KeyValueFile::decode(edited.at("0000.kvf")).file;
        f.set("KEY_NOW_STAGE", stage);
        edited["0000.kvf"] = f.encode();
        GameFixture g;
        savefiles::put(g.dataDir(), edited);
        LogCapture log;
        g.frames(1);
        EXPECT_LE(g.manager().now_stage, GameManager::kMaxStage) << stage;
        EXPECT_TRUE(log.contains("outside 1..")) << log.text();
    }
}

TEST(SaveManager, AWeekOfFramesCountsAWeekOfPlayTime) {
    GameFixture g;
    g.frames(1);
    g.manager().start_time = kNow;
    // The play time need not start at 0, so the test measures the difference.
    const double start = Game_Parameter::play_time;
    Game_Parameter::one_play_time = 0;
    // A week of 1/60 s frame steps, added as each frame adds them (without running a week of frames).
    const long steps = 7L * 24 * 3600 * 60;
    for (long i = 0; i < steps; ++i)
        Game_Parameter::addPlayTime(1.0f / 60);
    const double week = 7.0 * 24 * 3600;
    EXPECT_NEAR(Game_Parameter::play_time - start, week, 1.0);
    EXPECT_NEAR(Game_Parameter::one_play_time, week, 1.0);
    g.save().saveParam();
    g.frames(1);
    KeyValueFile f = savefiles::values(g.dataDir() / "0000.kvf");
    EXPECT_NEAR(f.get<int64_t>("KEY_PRE_TIME"), kNow + int64_t(week), 2);
    // Read back as a float, which near a week is exact to 1/16 second, well within the second
    // allowed.
    EXPECT_NEAR(f.get<float>("KEY_PLAY_TIME"), week, 1.0);
}

TEST(SaveManager, AHeroOrSoulWithoutAPictureIsUnusableAndUnknownSoulsAreLeftOut) {
    TwoVersions two;
    // Gives the record under key another picture number and leaves the rest of the file well
    // formed.
    auto withPicture = [](const std::string& text, const char* key, int picture) {
        return resealed(text, [&](KeyValueFile& f) {
            Chara_Status cs = Chara_Status::FromJson(f.get<std::string>(key));
            cs.texutre_id = picture;
            f.set(key, cs.ToJson());
        });
    };
    {
        Files files = two.files;
        files["0001.kvf"] = withPicture(files.at("0001.kvf"), "KEY_PLAYER_STATUS", 5000);
        GameFixture g;
        savefiles::put(g.dataDir(), files);
        LogCapture log;
        g.frames(1);
        // Level 3 belongs to the first version; the damaged file had level 4.
        EXPECT_EQ(g.hero().status.level, 3); // the backup's hero
        EXPECT_TRUE(log.contains("texutre_id 5000 has no picture")) << log.text();
        EXPECT_EQ(savefiles::keptAside(g.dataDir()).size(), 1u);
    }
    {
        // A roster of thousands the master data cannot give: only its own characters come back.
        Files files = two.files;
        files["0003.kvf"] = resealed(files.at("0003.kvf"), [](KeyValueFile& f) {
            IntStringMap m = f.get<IntStringMap>("KEY_SOUL_LIST");
            // A copy, since the map it comes from grows in the loop.
            const std::string any = *m.find(1);
            // 5000 new ids that all carry soul 1's record, so the records are sound and only the
            // characters are unknown.
            for (int id = 100000; id < 105000; ++id)
                m.set(id, any);
            f.set("KEY_SOUL_LIST", m);
        });
        GameFixture g;
        savefiles::put(g.dataDir(), files);
        LogCapture log;
        g.frames(1);
        // Souls 1 and 2 of the file itself. Unknown characters are skipped one by one; had the
        // file been refused as a whole, its backup would give one soul.
        EXPECT_EQ(g.manager().soul_list.size(), 2u);
        EXPECT_TRUE(log.contains("5000 souls of characters the master data does not have were left out"))
            << log.text();
    }
}
