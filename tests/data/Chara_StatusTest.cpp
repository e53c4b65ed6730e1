/*
 * Checks the character record on its own, together with the game state, and through JSON. The
 * Genkai getters and getHP use just the record's fields, while the All getters also look up a
 * GameManager in the current scene, so a test must create the engine and that component before it
 * sets bonuses. The JSON tests write a record, read it back and compare it, then look at the text
 * itself for order and number format.
 */
#include "data/Chara_Status.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "tests/platform/HeadlessEngine.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(Chara_Status, ANewRecordStartsAtLevelOneAndEnabled) {
    Chara_Status cs;
    EXPECT_EQ(cs.level, 1);
    EXPECT_TRUE(cs.enabled);
    EXPECT_EQ(cs.hp, 0.0);
    EXPECT_EQ(cs.break_through, 0);
    EXPECT_TRUE(cs.type.empty());
}

// The limit-break factor is taken in single precision: 7 × 0.01f lies just above 0.07, which lifts
// 107 over the edge to 108.
TEST(Chara_Status, GenkaiUsesTheSinglePrecisionFactor) {
    struct Case {
        double atk;
        int bt;
        double genkai;
    };
    // The other rows show plain rounding up: 37.5 without limit break becomes 38. 200 at 1 gives
    // 202 and not 203, because 0.01f lies just below 0.01, so the sum stays a little under 202
    // before it is rounded up.
    for (auto [atk, bt, genkai] :
         {Case{100, 0, 100}, {100, 7, 108}, {100, 10, 110}, {37.5, 0, 38}, {200, 1, 202}}) {
        Chara_Status cs;
        // All three stats get the same value, so one expected number checks that the three getters
        // round alike.
        cs.atk = cs.def = cs.max_hp = atk;
        cs.break_through = bt;
        EXPECT_EQ(cs.getAtkGenkai(), genkai) << atk << " at " << bt;
        EXPECT_EQ(cs.getDefGenkai(), genkai) << atk << " at " << bt;
        EXPECT_EQ(cs.getMHPGenkai(), genkai) << atk << " at " << bt;
    }
}

TEST(Chara_Status, HitPointsRoundUp) {
    Chara_Status cs;
    cs.hp = 12.2;
    EXPECT_EQ(cs.getHP(), 13.0);
    cs.hp = 0;
    // Rounding up must not turn zero hit points into 1, while any fraction above zero still shows
    // as a whole point.
    EXPECT_EQ(cs.getHP(), 0.0);
}

TEST(Chara_Status, TotalsAddThePassiveBonusesOfTheGameState) {
    HeadlessEngine h;
    GameManager& gm = h.scene().CreateObject("GameManager").AddComponent<GameManager>();
    gm.passive_skill_atk = 2;
    gm.passive_skill_def = 3;
    gm.passive_skill_hp = 30;
    gm.passive_skill_spd = 0.5f;
    Chara_Status cs;
    cs.atk = 37.5;
    cs.def = 10;
    cs.max_hp = 120;
    cs.spd = 4.0f;
    // 37.5 + 2 = 39.5, which rounds up to 40.
    EXPECT_EQ(cs.getAtkAll(), 40.0);
    EXPECT_EQ(cs.getDefAll(), 13.0);
    EXPECT_EQ(cs.getMHPAll(), 150.0);
    // The speed bonus is subtracted, because spd is a waiting time: 4.0 - 0.5 = 3.5. Unlike the
    // other totals it is not rounded.
    EXPECT_EQ(cs.getSPDAll(), 3.5f);
    cs.break_through = 7;
    cs.atk = 100;
    EXPECT_EQ(cs.getAtkAll(), 110.0); // ceil(100 + 7.0000000298 + 2)
    // The speed bonus is not limited: more bonus than wait gives a negative wait.
    gm.passive_skill_spd = 5.0f;
    EXPECT_EQ(cs.getSPDAll(), -1.0f);
}

TEST(Chara_Status, TotalsWithoutAGameStateFailClearly) {
    HeadlessEngine h;
    LogCapture log;
    Chara_Status cs;
    // The engine runs but its scene holds no GameManager. The total must throw and log the missing
    // type's name instead of counting the bonus as zero.
    EXPECT_THROW(cs.getAtkAll(), MissingReference);
    EXPECT_TRUE(log.contains("GameManager"));
}

TEST(Chara_Status, JsonKeepsTheFieldOrderAndReadsBackExactly) {
    Chara_Status cs;
    cs.id = 42;
    cs.rare = 3;
    cs.name = "ミレイユ";
    // The sum is 0.30000000000000004 as a double, so a writer that shortens to fewer digits would
    // read back as a different number and fail the comparison below.
    cs.max_hp = 0.1 + 0.2; // not a short decimal
    cs.hp = 1e-300;
    cs.atk = 123456789.123456789;
    cs.def = 120;
    cs.spd = 1.1f;
    cs.next_hp = 1.0 / 3.0;
    cs.next_atk = 2.5;
    cs.next_def = -0.0;
    cs.next_exp = 100;
    cs.level = 57;
    cs.exp = 263.90158215457882;
    cs.is_battle = true;
    cs.keep_num = -3;
    cs.type = {1, 2};
    cs.texutre_id = 43;
    cs.break_through = 150;
    cs.enabled = false;

    const std::string text = cs.ToJson();
    const Chara_Status back = Chara_Status::FromJson(text);
    EXPECT_EQ(back, cs);

    // ordered_json keeps the members in the order of the text. The plain json type sorts its keys,
    // which would hide the order the writer used.
    const auto j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id",       "rare",     "name",       "max_hp",        "hp",
                                        "atk",      "def",      "spd",        "next_hp",       "next_atk",
                                        "next_def", "next_exp", "level",      "exp",           "is_battle",
                                        "keep_num", "type",     "texutre_id", "break_through", "enabled"}));
    EXPECT_TRUE(j["id"].is_number_integer());
    EXPECT_TRUE(j["type"].is_array());
    // The float is written in its own short form, not as its widened double.
    EXPECT_NE(text.find("\"spd\":1.1,"), std::string::npos) << text;
}

TEST(Chara_Status, JsonReadingKeepsDefaultsForAbsentMembersAndNamesBadOnes) {
    const Chara_Status partial = Chara_Status::FromJson(R"({"id":7,"hp":12.5})");
    EXPECT_EQ(partial.id, 7);
    EXPECT_EQ(partial.hp, 12.5);
    EXPECT_EQ(partial.level, 1);
    EXPECT_TRUE(partial.enabled);

    struct Case {
        const char* text;
        const char* named;
    };
    // Each value has a wrong kind or range, and the error must name the member. 4294967296 is
    // 2^32, so cutting it to 32 bits would silently give level 0. The last two texts fail as a
    // whole, so their messages describe the text and name no member.
    for (auto [text, named] : {Case{R"({"id":"7"})", "\"id\""},
                               {R"({"hp":true})", "\"hp\""},
                               {R"({"type":[1,"x"]})", "\"type\""},
                               {R"({"level":4294967296})", "\"level\""},
                               {R"([1,2])", "not an object"},
                               {R"({"id":7)", "unreadable"}}) {
        try {
            Chara_Status::FromJson(text);
            // Reached only if nothing was thrown. ADD_FAILURE records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
}
