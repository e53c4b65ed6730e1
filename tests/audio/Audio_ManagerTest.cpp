/*
 * Runs the audio manager on a headless engine with silent clips and checks what the sources and
 * the title show after set stretches of game time. A test builds its own fixture, sets what
 * differs from the defaults, then advances frames or seconds and reads the result. The times
 * chosen lean on the manager's own: one second between track starts, a fade of 0.4 of full volume
 * per second, 0.8 s between repeated effects. Random source, asset path and clip cache are global,
 * so a test that replaces them puts them back.
 */
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "tests/audio/AudioFixture.h"
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {
// A silent 16-bit mono WAV of the given length.
void writeWav(const std::filesystem::path& path, float seconds) {
    std::filesystem::create_directories(path.parent_path());
    // Size of the samples in bytes: 2 s give 16000 samples of two bytes, so 32000. The cast drops
    // a part sample before the doubling, which keeps the size even.
    const uint32_t rate = 8000, data = static_cast<uint32_t>(rate * seconds) * 2;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size counts everything after its own first eight bytes: 36 bytes of header plus the
    // samples.
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(data);
    std::string silence(data, '\0');
    f.write(silence.data(), data);
}
} // namespace

TEST(Audio_Manager, StartsTheMusicAtTheSettingVolumesAndShowsTheTitle) {
    AudioFixture a;
    // Has to follow the fixture, whose constructor resets these settings.
    Game_Parameter::bgm = 40; // as loaded from the save before the first frame
    Game_Parameter::se = 70;
    a.h.frames(1);
    EXPECT_TRUE(a.music->isPlaying());
    EXPECT_FLOAT_EQ(a.music->volume(), 0.4f);
    EXPECT_FLOAT_EQ(a.effects->volume(), 0.7f);
    EXPECT_FALSE(a.music->loop);
    EXPECT_EQ(a.title->getText(), "♪track_0");
    EXPECT_TRUE(a.titleObject->activeSelf());
    EXPECT_FALSE(a.audio->is_pause);
}

TEST(Audio_Manager, OneTrackRestartsAfterItEndsWithItsTitleEachTime) {
    AudioFixture a({8});
    a.h.frames(1);
    a.h.seconds(6.5f); // the title has slid in, stayed and drifted out
    EXPECT_FALSE(a.titleObject->activeSelf());
    EXPECT_TRUE(a.music->isPlaying());
    a.h.seconds(1.6f); // the track ended; the next frame starts it again
    EXPECT_TRUE(a.music->isPlaying());
    EXPECT_EQ(a.playing(), "track_0");
    EXPECT_LT(a.music->time(), 0.2f);
    EXPECT_TRUE(a.titleObject->activeSelf());
    EXPECT_EQ(a.title->getText(), "♪track_0");
    EXPECT_LT(a.titleObject->transform().anchoredPosition().x, 200); // coming in again from the left
}

TEST(Audio_Manager, ATrackStartingWhileTheTitleStillShowsStartsTheTitleOver) {
    AudioFixture a({2});
    a.h.frames(1);
    a.h.seconds(2.05f); // the title is still home when the short track comes round again
    EXPECT_LT(a.music->time(), 0.1f);
    EXPECT_LT(a.titleObject->transform().anchoredPosition().x, 200);
    // 7.95 s in all: the last restart is under two seconds old, far from the 5.8 s the title takes
    // to hide.
    a.h.seconds(5.9f);
    EXPECT_TRUE(a.titleObject->activeSelf()); // restarted again at 4 s and 6 s
}

TEST(Audio_Manager, DrawsEachTrackAtRandomButNeverStartsTwoWithinASecond) {
    AudioFixture a({0.25f, 0.25f, 0.25f});
    auto scripted = std::make_unique<ScriptedRandom>();
    // The source itself is moved away below, so this plain pointer is what queues the draws and
    // counts them; it must not be used once the former source is back.
    auto* draws = scripted.get();
    auto previous = Random::setSource(std::move(scripted));
    draws->pushInt(2);
    draws->pushInt(2); // the same track may come twice in a row
    draws->pushInt(0);
    a.h.frames(1);
    EXPECT_EQ(a.playing(), "track_2");
    a.h.seconds(0.5f); // ended, but the hold-off has not
    EXPECT_FALSE(a.music->isPlaying());
    // 1.05 s since the first start: the hold-off counts from the start of a track, not from its
    // end at 0.25 s.
    a.h.seconds(0.55f);
    EXPECT_EQ(a.playing(), "track_2");
    EXPECT_TRUE(a.music->isPlaying());
    a.h.seconds(1.05f);
    EXPECT_EQ(a.playing(), "track_0");
    // All three queued numbers were used, so the second track_2 came from a draw of its own.
    EXPECT_EQ(draws->pendingInts(), 0u);
    Random::setSource(std::move(previous));
}

TEST(Audio_Manager, StopBGMFadesOutThenLoopsTheGachaTrackUntilPlayBGM) {
    AudioFixture a({60});
    a.h.frames(1);
    a.audio->StopBGM();
    EXPECT_TRUE(a.audio->is_pause);
    a.h.seconds(0.5f); // 0.4 of full volume per second: 0.3 → about 0.1
    EXPECT_NEAR(a.music->volume(), 0.1f, 0.02f);
    EXPECT_EQ(a.playing(), "track_0");
    a.h.seconds(0.4f); // 0.75 s in all
    EXPECT_EQ(a.playing(), "gacha");
    EXPECT_TRUE(a.music->loop);
    // Back at the setting of 30, although the fade had just taken the source down to silence.
    EXPECT_FLOAT_EQ(a.music->volume(), 0.3f);
    a.h.seconds(65); // loops, and the rotation stays suspended
    EXPECT_EQ(a.playing(), "gacha");
    EXPECT_TRUE(a.music->isPlaying());

    a.audio->playBGM();
    EXPECT_FALSE(a.audio->is_pause);
    EXPECT_EQ(a.playing(), "track_0");
    EXPECT_FALSE(a.music->loop);
}

TEST(Audio_Manager, AtMusicVolumeZeroTheRotationRunsAndStopBGMSwitchesAtOnce) {
    AudioFixture a({0.5f});
    Game_Parameter::bgm = 0;
    a.h.frames(1);
    EXPECT_FLOAT_EQ(a.music->volume(), 0);
    a.h.seconds(1.1f);
    EXPECT_TRUE(a.music->isPlaying()); // started again, silently
    EXPECT_EQ(a.playing(), "track_0");
    a.audio->StopBGM();
    // No frame runs between the call and these checks: with nothing to fade, the switch happens
    // inside StopBGM.
    EXPECT_EQ(a.playing(), "gacha");
    EXPECT_TRUE(a.music->loop);
    EXPECT_TRUE(a.music->isPlaying());
}

TEST(Audio_Manager, PlayBGMDuringTheFadeEndsTheFade) {
    AudioFixture a({60});
    a.h.frames(1);
    a.audio->StopBGM();
    a.h.seconds(0.3f);
    a.audio->playBGM(); // the gacha window closed before the fade was over
    // 1.3 s since StopBGM: a fade still running would have reached zero at 0.75 s and put the
    // gacha track on.
    a.h.seconds(1);
    EXPECT_EQ(a.playing(), "track_0");
    EXPECT_FLOAT_EQ(a.music->volume(), 0.3f);
    EXPECT_FALSE(a.audio->is_pause);
}

TEST(Audio_Manager, PlaySEPlaysValidIndicesOnlyAndNotWhenSilenced) {
    struct Case {
        int index;
        int se;
        int sounding;
    };
    for (auto [index, se, sounding] :
         {Case{0, 30, 1}, {15, 30, 1}, {37, 30, 1}, {38, 30, 0}, {-1, 30, 0}, {15, 0, 0}}) {
        AudioFixture a({60}, 38);
        Game_Parameter::se = se;
        a.h.frames(1);
        a.audio->playSE(index);
        // The count expected for a valid index is 1 and not 2, because playSE_one adds nothing
        // while the source is still sounding from playSE.
        a.audio->playSE_one(index);
        EXPECT_EQ(a.effects->oneShotCount(), sounding) << "index " << index << " se " << se;
        EXPECT_EQ(a.effects->isPlaying(), sounding > 0) << "index " << index << " se " << se;
    }
}

TEST(Audio_Manager, PlaySEOverlapsButPlaySEOneEveryFrameGivesOneSound) {
    AudioFixture a({60}, 38, 0.5f);
    a.h.frames(1);
    a.audio->playSE(15);
    a.audio->playSE(15);
    EXPECT_EQ(a.effects->oneShotCount(), 2);
    a.h.seconds(0.6f);
    EXPECT_FALSE(a.effects->isPlaying());

    a.audio->playSE_one(14);
    a.h.frames(1);
    float last = a.effects->time();
    // With the frame before it, the loop takes 21 frames or 0.35 s, less than the 0.5 s clip, so
    // the position must rise on every one; a restart would set it back.
    for (int i = 0; i < 20; ++i) { // many souls attacking at once
        a.audio->playSE_one(14);
        a.h.frames(1);
        EXPECT_GT(a.effects->time(), last) << "restarted at frame " << i;
        last = a.effects->time();
    }
    a.h.seconds(0.3f);
    EXPECT_FALSE(a.effects->isPlaying());
    a.audio->playSE_one(14); // over: the next call sounds again
    EXPECT_TRUE(a.effects->isPlaying());
}

TEST(Audio_Manager, PlaySEContinuousRepeatsEveryPointEightSecondsUntilStopped) {
    {
        // Clips of 10 s outlast the test, so none drops out of the count and it equals the number
        // of starts: at 0, 0.8 and 1.6 s.
        AudioFixture a({60}, 38, 10);
        a.h.frames(1);
        a.audio->playSEContinuous(19, 3);
        EXPECT_EQ(a.effects->oneShotCount(), 1);
        a.h.seconds(0.75f);
        EXPECT_EQ(a.effects->oneShotCount(), 1);
        a.h.seconds(0.1f);
        EXPECT_EQ(a.effects->oneShotCount(), 2);
        // 2.85 s in all; a fourth start would have come at 2.4 s.
        a.h.seconds(2);
        EXPECT_EQ(a.effects->oneShotCount(), 3); // three in all
    }
    {
        AudioFixture a({60}, 38, 10);
        a.h.frames(1);
        a.audio->playSEContinuous(19, 5);
        a.h.seconds(0.9f);
        a.audio->stopSECoContinuous(); // the player tapped to skip
        a.h.seconds(3);
        // The starts at 0 and 0.8 s; stopping calls off those still to come but lets the two
        // already sounding play on.
        EXPECT_EQ(a.effects->oneShotCount(), 2);
    }
}

TEST(Audio_Manager, WithoutTracksTheRotationLogsOnceAndStaysQuiet) {
    LogCapture log;
    AudioFixture a(std::vector<float>{});
    a.h.frames(1);
    a.h.seconds(3);
    EXPECT_FALSE(a.music->isPlaying());
    EXPECT_EQ(log.count("no music tracks"), 1);
}

TEST(Audio_Manager, MissingSourcesAreReportedOnceAndNeverStopTheCaller) {
    LogCapture log;
    AudioFixture a;
    a.audio->BGM = nullptr;
    a.audio->SE = nullptr;
    a.h.frames(3);
    EXPECT_NO_THROW(a.audio->playSE(15)); // the hero's attack goes on without its sound
    EXPECT_NO_THROW(a.audio->playSE_one(14));
    EXPECT_NO_THROW(a.audio->StopBGM());
    EXPECT_NO_THROW(a.audio->playBGM());
    EXPECT_EQ(log.count("no SE source"), 1);
    EXPECT_EQ(log.count("no BGM source"), 1);
}

TEST(Audio_Manager, LoadClipsDropsMissingTracksButKeepsEveryEffectIndex) {
    const std::string previousAssets = Paths::assets();
    auto dir = std::filesystem::temp_directory_path() / "orvane_audio_clips";
    std::filesystem::remove_all(dir);
    writeWav(dir / "bgm" / "Harbor_of_Dawn.wav", 2);
    writeWav(dir / "bgm" / "gacha.wav", 1);
    writeWav(dir / "se" / "se_00.wav", 0.5f);
    Paths::setAssets(dir.string());
    AudioClip::clearCache();
    {
        LogCapture log;
        AudioFixture a;
        // Names are relative to the asset folder and carry no extension. Lost_Track and se_01 have
        // no file.
        a.audio->loadClips({"bgm/Harbor_of_Dawn", "bgm/Lost_Track"}, {"se/se_00", "se/se_01", "se/se_00"},
                           "bgm/gacha");
        // The fixture's own track_0 is gone too: loading replaces the lists and does not add to
        // them.
        ASSERT_EQ(a.audio->bgms.size(), 1u);
        EXPECT_NEAR(a.audio->bgms[0]->length(), 2, 1e-3);
        // Shown under its title, played from the file of its asset name.
        EXPECT_EQ(a.audio->bgms[0]->name(), "夜明けの港");
        EXPECT_EQ(std::filesystem::path(a.audio->bgms[0]->path()), dir / "bgm" / "Harbor_of_Dawn.wav");
        ASSERT_EQ(a.audio->ses.size(), 3u);
        // Effects are called by index, so the gap stays as a null clip; closing it would move the
        // last effect from 2 to 1.
        EXPECT_EQ(a.audio->ses[1], nullptr);
        EXPECT_TRUE(log.contains("se/se_01"));
        a.h.frames(1);
        EXPECT_EQ(a.title->getText(), "♪夜明けの港");
        a.audio->playSE(1); // the missing one: nothing, and no failure
        EXPECT_EQ(a.effects->oneShotCount(), 0);
        a.audio->playSE(2);
        EXPECT_EQ(a.effects->oneShotCount(), 1);
        a.audio->StopBGM();
        a.h.seconds(1);
        EXPECT_EQ(a.playing(), "魂の輪廻");
    }
    // The fixture is gone by now; emptying the cache keeps the temporary folder's clips out of
    // later tests.
    AudioClip::clearCache();
    Paths::setAssets(previousAssets);
    std::filesystem::remove_all(dir);
}
