#include "platform/audio/AudioSource.h"
#include "content/OggWriter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Paths.h"
#include "platform/render/Resources.h"
#include "tests/platform/HeadlessEngine.h"
#include "tests/platform/TempFolder.h"
#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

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

// Music comes as Ogg Vorbis: its length is read from the headers at the two ends of the file, it is
// played as a stream, and an .ogg beside a .wav of the same name is the one used.
TEST(AudioClip, OggLengthsComeFromTheHeadersAndBrokenFilesGiveNoLength) {
    TempFolder dir("audio");
    std::string before = Paths::assets();
    Paths::setAssets(dir.str());
    std::filesystem::create_directories(dir.path() / "bgm");
    writeWav((dir.path() / "bgm" / "track.wav").string(), 0.5f);
    std::vector<int16_t> tone(44100 * 3 + 123);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>((i / 50) % 2 ? 8000 : -8000);
    ASSERT_TRUE(content::OggWriter::write(tone, (dir.path() / "bgm" / "track.ogg").string()));
    AudioClip::clearCache();
    auto clip = AudioClip::Load("bgm/track");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->streamed());
    EXPECT_NEAR(clip->length(), double(tone.size()) / 44100, 1e-4);
    EXPECT_EQ(clip->music(), nullptr); // no device: nothing is opened
    // The last page is looked for near the end first; bytes after it (here 10 KB) send the search
    // further back, to the same page.
    {
        std::ifstream in((dir.path() / "bgm" / "track.ogg").string(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream((dir.path() / "trailed.ogg").string(), std::ios::binary)
            << bytes << std::string(10000, 'x');
        EXPECT_EQ(AudioClip::fileLength((dir.path() / "trailed.ogg").string()), clip->length());
    }

    struct Case {
        const char* file;
        std::string bytes;
    };
    const std::string riff = std::string("RIFF\x24\0\0\0WAVE", 12);
    for (const Case& c :
         {Case{"empty.ogg", ""}, Case{"text.ogg", "not a sound at all, but long enough to be read"},
          Case{"cut.ogg", std::string("OggS\0\2", 6) + std::string(60, '\0')}, Case{"riff.wav", riff},
          Case{"nodata.wav", riff + std::string("fmt \x10\0\0\0", 8)}}) {
        std::ofstream((dir.path() / c.file).string(), std::ios::binary) << c.bytes;
        EXPECT_EQ(AudioClip::fileLength((dir.path() / c.file).string()), 0.0f) << c.file;
    }
    Paths::setAssets(before);
    AudioClip::clearCache();
}

// On a device (SDL's dummy driver), a streamed clip plays as the music stream beside the effect
// channels, and an old handle never stops the newer stream.
TEST(AudioClip, AStreamedClipPlaysAsTheMusicStream) {
    TempFolder dir("audio");
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!AudioDevice::open()) GTEST_SKIP() << "no dummy audio driver";
    std::vector<int16_t> tone(44100, 4000);
    const std::string path = (dir.path() / "m.ogg").string();
    ASSERT_TRUE(content::OggWriter::write(tone, path));
    writeWav((dir.path() / "e.wav").string(), 0.5f);
    {
        AudioClip music("m", path, AudioClip::fileLength(path));
        AudioClip effect("e", (dir.path() / "e.wav").string(), 0.5f);
        ASSERT_NE(music.music(), nullptr);
        EXPECT_EQ(music.chunk(), nullptr);
        const int first = AudioDevice::playMusic(music.music(), -1, 0.5f);
        EXPECT_TRUE(AudioDevice::channelPlaying(first));
        const int second = AudioDevice::playMusic(music.music(), -1, 0.5f);
        const int fx = AudioDevice::play(effect.chunk(), 0, 1);
        AudioDevice::stop(first); // stale: the stream playing now is the second
        EXPECT_TRUE(AudioDevice::channelPlaying(second));
        EXPECT_TRUE(AudioDevice::channelPlaying(fx));
        AudioDevice::stop(second);
        EXPECT_FALSE(AudioDevice::channelPlaying(second));
    } // freeing the clips while the device is open
    AudioDevice::close();
}
