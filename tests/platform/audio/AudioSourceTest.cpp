#include "platform/audio/AudioSource.h"
#include "platform/core/Paths.h"
#include "platform/render/Resources.h"
#include "tests/platform/HeadlessEngine.h"
#include "tests/platform/TempFolder.h"
#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {
// A silent 16-bit mono WAV of the given length at 8 kHz.
void writeWav(const std::string& path, float seconds) {
    const uint32_t rate = 8000, samples = static_cast<uint32_t>(seconds * rate), data = samples * 2;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4), u32(36 + data), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
        u32(rate * 2), u16(2), u16(16), f.write("data", 4), u32(data);
    std::string zeros(data, '\0');
    f.write(zeros.data(), data);
}
} // namespace

TEST(AudioSource, PlayingFollowsTheClipLengthWithoutADevice) {
    HeadlessEngine h;
    auto& src = h.scene().CreateObject("BGM").AddComponent<AudioSource>();
    src.clip = AudioClip::silent("field_1", 1.0f);
    src.Play();
    h.seconds(0.5f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.time(), 0.5f, 0.02f);
    h.seconds(0.6f);
    EXPECT_FALSE(src.isPlaying());

    src.loop = true;
    src.Play();
    h.seconds(2.5f);
    EXPECT_TRUE(src.isPlaying());
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
}

TEST(AudioSource, OneShotsOverlapAndKeepTheSourcePlayingUntilTheLastEnds) {
    HeadlessEngine h;
    auto& se = h.scene().CreateObject("SE").AddComponent<AudioSource>();
    auto hit = AudioClip::silent("se_15", 0.3f);
    se.PlayOneShot(hit);
    h.seconds(0.2f);
    se.PlayOneShot(hit);
    EXPECT_EQ(se.oneShotCount(), 2);
    h.seconds(0.2f);
    EXPECT_EQ(se.oneShotCount(), 1);
    EXPECT_TRUE(se.isPlaying());
    h.seconds(0.2f);
    EXPECT_FALSE(se.isPlaying());
    se.setVolume(3);
    EXPECT_EQ(se.volume(), 1);
    se.setVolume(-1);
    EXPECT_EQ(se.volume(), 0);
}

TEST(AudioClip, TheLengthAndNameComeFromTheFileAndAMissingFileIsLoggedAsNull) {
    TempFolder dir("audio");
    std::string before = Paths::assets();
    Paths::setAssets(dir.str());
    std::filesystem::path file = Resources::soundPath("bgm/field_2");
    std::filesystem::create_directories(file.parent_path());
    writeWav(file.string(), 1.5f);
    AudioClip::clearCache();
    auto clip = AudioClip::Load("bgm/field_2");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "field_2");
    EXPECT_NEAR(clip->length(), 1.5f, 1e-3f);
    EXPECT_EQ(AudioClip::Load("bgm/nothing"), nullptr);
    Paths::setAssets(before);
    AudioClip::clearCache();
}
