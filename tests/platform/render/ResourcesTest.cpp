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
    Paths::setAssets(before);
    Resources::clearCache();
}
