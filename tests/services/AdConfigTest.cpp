/*
 * Feeds JSON text and an optional command-line mode to AdConfig::parse and checks the AdSettings
 * that come back. A value that is missing or unusable falls back to its default, and the table
 * pairs each such input with the warning it must leave in the log. No file is read: the name
 * passed along is just an argument.
 */
#include "services/AdConfig.h"
#include "platform/core/Log.h"
#include <gtest/gtest.h>

TEST(AdConfig, SettingsAndTheCommandLine) {
    struct Case {
        const char* json;
        // When present this wins over the file: "off" beats "house" in the second case, while the
        // unknown "banana" is reported and the default mode stays.
        std::optional<std::string> commandLine;
        AdSettings::Mode mode;
        float delay;
        const char* logged; // a warning that must be in the log, or ""
    };
    const std::vector<Case> cases = {
        {R"({"ads":{"mode":"offline","load_delay":0.5}})", std::nullopt, AdSettings::Mode::Offline, 0.5f, ""},
        {R"({"ads":{"mode":"house"}})", std::string("off"), AdSettings::Mode::Off, 2.0f, ""},
        {R"({"time_url":"x"})", std::nullopt, AdSettings::Mode::House, 2.0f, "has no \"ads\" settings"},
        {R"({"ads":{"mode":"loud"}})", std::nullopt, AdSettings::Mode::House, 2.0f,
         "names the mode \"loud\""},
        {R"({"ads":{"load_delay":"soon"}})", std::nullopt, AdSettings::Mode::House, 2.0f, "load_delay"},
        {R"(not json)", std::nullopt, AdSettings::Mode::House, 2.0f, "has no \"ads\" settings"},
        {R"({"ads":{}})", std::string("banana"), AdSettings::Mode::House, 2.0f, "unknown mode \"banana\""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a warning from one input cannot satisfy or spoil the
        // check of the next.
        LogCapture log;
        AdSettings s = AdConfig::parse(c.json, "settings.json", c.commandLine);
        EXPECT_EQ(s.mode, c.mode) << c.json;
        EXPECT_FLOAT_EQ(s.loadDelay, c.delay) << c.json;
        // An empty string asks for complete silence, so good input must not log even an unrelated
        // line.
        if (*c.logged)
            EXPECT_TRUE(log.contains(c.logged)) << c.json << "\n" << log.text();
        else
            EXPECT_EQ(log.text(), "") << c.json;
    }
}

TEST(AdConfig, TheIdsComeFromTheSettings) {
    AdSettings s = AdConfig::parse(
        R"({"ads":{"app_id":"app-7","android":{"banner":"b","interstitial":"i","reward":"r"},"ios":{"reward":"ir"}}})",
        "settings.json", std::nullopt);
    EXPECT_EQ(s.appId, "app-7");
    EXPECT_EQ(s.androidBanner, "b");
    EXPECT_EQ(s.androidInterstitial, "i");
    EXPECT_EQ(s.androidReward, "r");
    EXPECT_EQ(s.iosReward, "ir");
    EXPECT_EQ(s.iosBanner, "orvane-house/banner") << "what is not given keeps its default";
}
