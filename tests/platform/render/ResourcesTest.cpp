#include "platform/render/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "tests/platform/TempFolder.h"
#include <fstream>
#include <gtest/gtest.h>

// A picture folder is listed once; a file written into it afterwards (an artist's replacement, a test's
// own picture) is still found, and a missing one is still logged.
TEST(Resources, APictureWrittenAfterItsFolderWasListedIsStillFound) {
    TempFolder dir("pictures");
    const std::string before = Paths::assets();
    Paths::setAssets(dir.str());
    Resources::clearCache();
    std::filesystem::create_directories(dir.path() / "sprites" / "ui");
    auto write = [&](const char* file) { std::ofstream(dir.path() / "sprites" / "ui" / file) << "png"; };
    write("first.png");
    EXPECT_NE(Resources::LoadSprite("ui/first"), nullptr);
    write("later.png");
    EXPECT_TRUE(Resources::hasSprite("ui/later"));
    EXPECT_NE(Resources::LoadSprite("ui/later"), nullptr);
    {
        LogCapture log;
        EXPECT_EQ(Resources::LoadSprite("ui/none"), nullptr);
        EXPECT_FALSE(Resources::hasSprite("ui/none"));
        EXPECT_EQ(log.count("missing picture \"ui/none\""), 1) << log.text();
    }
    // The sprites folder follows the assets folder when that changes.
    EXPECT_EQ(std::filesystem::path(Resources::spritePath("ui/first")),
              dir.path() / "sprites" / "ui" / "first.png");
    Paths::setAssets(before);
    Resources::clearCache();
    EXPECT_EQ(std::filesystem::path(Resources::spritePath("ui/first")),
              std::filesystem::path(before) / "sprites" / "ui" / "first.png");
}

// Sounds are found the same way: the .ogg beside a .wav is chosen even when it came after the listing.
TEST(Resources, ASoundWrittenAfterItsFolderWasListedIsStillFound) {
    TempFolder dir("sounds");
    const std::string before = Paths::assets();
    Paths::setAssets(dir.str());
    Resources::clearCache();
    std::filesystem::create_directories(dir.path() / "bgm");
    std::ofstream(dir.path() / "bgm" / "track.wav") << "wav";
    EXPECT_EQ(std::filesystem::path(Resources::soundPath("bgm/track")), dir.path() / "bgm" / "track.wav");
    EXPECT_TRUE(Resources::fileExists(Resources::soundPath("bgm/track")));
    std::ofstream(dir.path() / "bgm" / "track.ogg") << "ogg";
    EXPECT_EQ(std::filesystem::path(Resources::soundPath("bgm/track")), dir.path() / "bgm" / "track.ogg");
    EXPECT_FALSE(Resources::fileExists((dir.path() / "bgm" / "none.wav").string()));
    Paths::setAssets(before);
    Resources::clearCache();
}
