/*
 * Works the options window through taps and compares its switches with the static flags in
 * Game_Parameter, the save files in the fixture's data folder and the target frame rate. Data runs
 * both ways: a tap changes a flag and writes a file, while opening the window copies the flags
 * back into the switches. The record texts are checked for when they are refreshed, and two small
 * components that depend on the same flags are tried on objects built by hand.
 */
#include "data/Game_Parameter.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/ui/MenuFixture.h"
#include "ui/SetViewSprite.h"
#include "ui/SystemOption.h"
#include <gtest/gtest.h>

namespace {
// A switch sits one level below its named entry, so "ExpBall" is looked up as "ExpBall/Switch"; a
// wrong name throws in under() rather than returning null.
Toggle& toggle(MenuFixture& g, const char* name) {
    return *g.under(g.object("OptionsWindow"), std::string(name) + "/Switch").GetComponent<Toggle>();
}
} // namespace

TEST(OptionsWindow, AFirstLaunchWritesNoFileUntilTheWindowIsOpened) {
    MenuFixture g;
    // Two seconds of play come first, to show that starting and running the game leaves both files
    // unwritten.
    g.advanceSeconds(2);
    EXPECT_FALSE(g.object("OptionsWindow").activeSelf());
    EXPECT_FALSE(std::filesystem::exists(g.dataDir() / "0000.kvf"));
    EXPECT_FALSE(std::filesystem::exists(g.dataDir() / "0004.kvf"));

    GameObject& w = g.open("OptionTab", "OptionsWindow");
    EXPECT_EQ(g.under(w, "BGMSlider/Value").GetComponent<Text>()->getText(), "BGM: 30");
    EXPECT_EQ(g.under(w, "SESlider/Value").GetComponent<Text>()->getText(), "SE: 30");
    EXPECT_FALSE(std::filesystem::exists(g.dataDir() / "0004.kvf")) << "showing the switches changes nothing";
    EXPECT_TRUE(std::filesystem::exists(g.dataDir() / "0000.kvf")) << "the sliders' first frame asks once";
}

TEST(OptionsWindow, EachSwitchSetsItsFlagAndSavesAtOncePowerSavingSetsTheFrameRate) {
    MenuFixture g;
    g.frames(1);
    g.open("OptionTab", "OptionsWindow");
    struct Case {
        const char* name;
        // Holds the flag's address, so the check after the tap reads the current value and not a
        // copy taken when the table was built.
        bool* flag;
    };
    for (auto [name, flag] : {Case{"ExpBall", &Game_Parameter::is_exp_ball},
                              {"ExpText", &Game_Parameter::is_exp_text},
                              {"DamageText", &Game_Parameter::is_damage_text},
                              {"Effect", &Game_Parameter::is_effect}}) {
        Toggle& t = toggle(g, name);
        ASSERT_TRUE(t.isOn()) << name;
        g.click(t.gameObject());
        EXPECT_FALSE(*flag) << name;
        EXPECT_TRUE(std::filesystem::exists(g.dataDir() / "0004.kvf")) << name;
    }
    // Starts off, unlike the four switches above, so the first tap turns it on and drops the rate
    // to 30, and the second restores 60.
    Toggle& power = toggle(g, "PowerSaving");
    EXPECT_FALSE(power.isOn());
    g.click(power.gameObject());
    EXPECT_TRUE(Game_Parameter::is_shouene);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    g.click(power.gameObject());
    EXPECT_FALSE(Game_Parameter::is_shouene);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST(OptionsWindow, ASwitchShowsAFlagChangedElsewhereTheNextTimeTheWindowOpens) {
    MenuFixture g;
    g.frames(1);
    GameObject& w = g.open("OptionTab", "OptionsWindow");
    g.click(g.under(w, "Close"));
    g.advanceSeconds(0.5f);
    ASSERT_FALSE(g.object("OptionsWindow").activeSelf());
    // Written straight to the flag while the window is closed, so the switch can only learn of it
    // when the window opens again.
    Game_Parameter::is_damage_text = false;
    g.open("OptionTab", "OptionsWindow");
    EXPECT_FALSE(toggle(g, "DamageText").isOn());
}

TEST(OptionsWindow, TheRecordsShowTheBestStageAndTheBonusesAndFollowTheStage) {
    MenuFixture g;
    g.frames(1);
    GameManager& gm = g.manager();
    gm.max_stage = 42;
    gm.tensei_num = 3;
    gm.passive_skill_dmg = 4;
    gm.passive_skill_heal = 2;
    GameObject& w = g.open("OptionTab", "OptionsWindow");
    // Looks the text up afresh on each call, so the same name can be compared before and after the
    // values change.
    auto value = [&](const char* n) { return g.under(w, n).GetComponent<Text>()->getText(); };
    EXPECT_EQ(value("MaxStage"), "42");
    EXPECT_EQ(value("Tensei"), "3");
    EXPECT_EQ(value("MinDamage"), "+4");
    EXPECT_EQ(value("Heal"), "+2");
    gm.max_stage = 43;
    gm.passive_skill_heal = 9;
    // Just over a second is enough for the stage record to be rewritten, while the heal bonus
    // keeps its old +2 although the field now holds 9.
    g.advanceSeconds(1.1f);
    EXPECT_EQ(value("MaxStage"), "43");
    EXPECT_EQ(value("Heal"), "+2") << "the bonuses are written when the window opens";
    EXPECT_TRUE(g.under(w, "ExtraButtons").activeSelf()) << "room for the share and privacy buttons";
    EXPECT_EQ(w.Find("TestButtons"), nullptr) << "no test buttons without --debug";
}

TEST(SystemOption, TheFirstFieldSetDecidesWhichFlagASwitchControls) {
    MenuFixture g;
    g.frames(1);
    GameObject& o = g.scene().CreateObject("Switch", nullptr, true);
    auto& t = o.AddComponent<Toggle>();
    auto& option = o.AddComponent<SystemOption>();
    // Both fields are set, but exp_text wins: the switch clears is_exp_text and leaves is_effect
    // alone.
    option.exp_text = true;
    option.effect = true;
    // The listener has to be in place before setIsOn(), since that change of value is what calls
    // OnToggle.
    t.onValueChanged.AddListener(option, &SystemOption::OnToggle);
    t.setIsOn(false);
    EXPECT_FALSE(Game_Parameter::is_exp_text);
    EXPECT_TRUE(Game_Parameter::is_effect);
    EXPECT_TRUE(std::filesystem::exists(g.dataDir() / "0004.kvf"));
}

TEST(SetViewSprite, ThePictureShowsOnlyWithExperienceBallsOn) {
    MenuFixture g;
    g.frames(1);
    GameObject& o = g.scene().CreateObject("Sparkle");
    auto& sr = o.AddComponent<SpriteRenderer>();
    o.AddComponent<SetViewSprite>();
    EXPECT_TRUE(sr.enabled());
    // The flag is changed while the object is inactive; switching it on again makes the component
    // read the flag and set the renderer, not the object, to match.
    o.SetActive(false);
    Game_Parameter::is_exp_ball = false;
    o.SetActive(true);
    EXPECT_FALSE(sr.enabled());
    o.SetActive(false);
    Game_Parameter::is_exp_ball = true;
    o.SetActive(true);
    EXPECT_TRUE(sr.enabled());
}
