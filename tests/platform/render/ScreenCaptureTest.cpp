/*
 * Runs a headless engine at 90 by 160 for one frame and checks that a capture arrives only once
 * that frame has ended, first as a PNG in the data folder and then as a texture passed to a
 * callback.
 */
#include "platform/render/ScreenCapture.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "tests/platform/HeadlessEngine.h"
#include "tests/platform/TempFolder.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace {
// Asks for a capture in its first update and looks for the file straight away.
struct Sharer : Component {
    std::filesystem::path file;
    bool existedDuringFrame = true;
    void Update() override {
        if (Time::frameCount() != 1) return;
        ScreenCapture::CaptureScreenshot("image.png");
        // The result is stored here and asserted after the frame, because it can only be observed
        // while the frame is running. The flag starts true, so the test also fails if this update
        // never ran.
        existedDuringFrame = std::filesystem::exists(file);
    }
};
} // namespace

TEST(ScreenCapture, APngLandsInTheDataFolderAtTheEndOfTheFrameItWasAskedIn) {
    TempFolder dir("capture");
    Paths::setData(dir.str());
    {
        HeadlessEngine h(1, 90, 160);
        auto& s = h.scene().CreateObject("share").AddComponent<Sharer>();
        s.file = dir / "image.png";
        h.frames(1);
        EXPECT_FALSE(s.existedDuringFrame);
        EXPECT_TRUE(std::filesystem::exists(s.file));
        // A leftover .part file would mean the picture was not finished under its final name.
        EXPECT_FALSE(std::filesystem::exists(dir / "image.png.part"));
        auto back = std::make_shared<Texture>(s.file.string());
        EXPECT_EQ(back->width(), 90);
        EXPECT_EQ(back->height(), 160);
    }
    Paths::setData({});
}

TEST(ScreenCapture, ATextureOfTheScreenArrivesAtTheEndOfTheFrame) {
    HeadlessEngine h(1, 90, 160);
    std::shared_ptr<Texture> t;
    ScreenCapture::CaptureScreenshotAsTexture([&](std::shared_ptr<Texture> p) { t = std::move(p); });
    EXPECT_EQ(t, nullptr);
    h.frames(1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 90);
    EXPECT_EQ(t->height(), 160);
    int v = t->version;
    ScreenCapture::ReadPixels(*t);
    EXPECT_EQ(t->version, v + 1);
}
