/*
 * Measures the sound and music files of the built pack: format, length, loudness, total size and
 * the seam where a track loops. The suite opens the audio device once for its tests. Clips are
 * loaded through SDL_mixer to prove that they parse, while read() fetches the samples stored in
 * the file for the measurements. The manifest decides which files are examined, and its paths are
 * relative to kAssets.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "content/ContentManifest.h"
#include "platform/audio/AudioClip.h"

namespace {

const std::filesystem::path kAssets = ORVANE_TEST_ASSETS;

// SDL_mixer on the dummy audio driver, so the clips parse exactly as the game will load them.
class ContentAudio : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The driver name must be in the environment before the audio subsystem starts, because
        // SDL picks its driver at that point.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        // Undone in the reverse order of the setup: the mixer lets go of its device before the
        // subsystem under it shuts down.
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Samples of all channels are interleaved, so the length in seconds is samples / channels /
    // rate. An empty samples vector tells the caller that the file could not be read.
    struct Pcm {
        std::vector<int16_t> samples;
        int rate = 0, channels = 0;
        SDL_AudioFormat format = 0;
    };
    // The file's own samples, as SDL reads them (WAV) or as libvorbis decodes them (Ogg).
    static Pcm read(const std::filesystem::path& p) {
        Pcm pcm;
        if (p.extension() == ".ogg") {
            OggVorbis_File vf;
            if (ov_fopen(p.c_str(), &vf) != 0) return pcm;
            const vorbis_info* vi = ov_info(&vf, -1);
            pcm.rate = int(vi->rate);
            pcm.channels = vi->channels;
            pcm.format = AUDIO_S16LSB;
            char buf[8192];
            int section = 0;
            long n;
            // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. ov_read returns
            // a count of bytes, so 4096 bytes append 2048 samples; it gives 0 at the end and a
            // negative number on an error, and both end the loop.
            while ((n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0)
                pcm.samples.insert(pcm.samples.end(), reinterpret_cast<int16_t*>(buf),
                                   reinterpret_cast<int16_t*>(buf + n));
            // This also closes the file that ov_fopen opened.
            ov_clear(&vf);
            return pcm;
        }
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(p.c_str(), &spec, &buf, &len)) return pcm;
        pcm.rate = spec.freq;
        pcm.channels = spec.channels;
        pcm.format = spec.format;
        // len counts bytes, two to a sample: 88200 bytes become 44100 samples. That holds for
        // 16-bit data, which the clip test confirms through pcm.format.
        pcm.samples.assign(reinterpret_cast<int16_t*>(buf), reinterpret_cast<int16_t*>(buf) + len / 2);
        SDL_FreeWAV(buf);
        return pcm;
    }
};

TEST_F(ContentAudio, MusicIsOggVorbisAndThePackStaysSmall) {
    for (const ContentAsset* m : ContentManifest::musicRotation())
        EXPECT_EQ(std::filesystem::path(m->path()).extension(), ".ogg") << m->name;
    uintmax_t bytes = 0;
    for (auto& f : std::filesystem::recursive_directory_iterator(kAssets))
        if (f.is_regular_file()) bytes += f.file_size();
    // The limit is 10,485,760 bytes and covers every regular file below the folder, pictures
    // included.
    EXPECT_LT(bytes, 10u * 1024 * 1024) << "the assets folder";
}

TEST_F(ContentAudio, EveryClipParsesAndSitsJustUnderFullScale) {
    for (const ContentAsset& a : ContentManifest::all()) {
        if (a.kind != AssetKind::Sound && a.kind != AssetKind::Music) continue;
        const std::filesystem::path p = kAssets / a.path();
        Mix_Chunk* chunk = Mix_LoadWAV(p.c_str());
        ASSERT_NE(chunk, nullptr) << p << ": " << Mix_GetError();
        EXPECT_GT(chunk->alen, 0u) << a.name;
        Mix_FreeChunk(chunk);
        // Music has to load both ways: decoded whole as a chunk above, and through the mixer's
        // separate music loader here.
        if (a.kind == AssetKind::Music) {
            Mix_Music* music = Mix_LoadMUS(p.c_str());
            ASSERT_NE(music, nullptr) << p << ": " << Mix_GetError();
            Mix_FreeMusic(music);
        }
        const Pcm pcm = read(p);
        ASSERT_FALSE(pcm.samples.empty()) << a.name << ": " << SDL_GetError();
        // The game learns the length from the headers alone; it must be the length of what plays.
        EXPECT_NEAR(AudioClip::fileLength(p.string()), double(pcm.samples.size()) / pcm.channels / pcm.rate,
                    1e-3)
            << a.name;
        EXPECT_EQ(pcm.rate, 44100) << a.name;
        EXPECT_EQ(pcm.format, AUDIO_S16LSB) << a.name;
        int peak = 0, clipped = 0;
        for (int16_t s : pcm.samples) {
            // Widened to int because the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            clipped += s >= 32767 || s <= -32767;
        }
        // Full scale is 32768, so -1 dB is a peak of about 29,200, and the tolerance of 0.5 dB
        // admits roughly 27,600 to 30,900.
        const double dbfs = 20.0 * std::log10(peak / 32768.0);
        EXPECT_NEAR(dbfs, -1.0, 0.5) << a.name;
        EXPECT_EQ(clipped, 0) << a.name;
    }
}

TEST_F(ContentAudio, MusicTracksLastAMinuteToTwoAndLoopWithoutAClick) {
    for (const ContentAsset* m : ContentManifest::musicRotation()) {
        const Pcm pcm = read(kAssets / m->path());
        ASSERT_FALSE(pcm.samples.empty()) << m->name;
        // For a stereo track at 44100 Hz, 5,292,000 samples / 2 / 44100 = 60 seconds, the shortest
        // length accepted.
        const double seconds = static_cast<double>(pcm.samples.size()) / pcm.channels / pcm.rate;
        EXPECT_GE(seconds, 60.0) << m->name;
        EXPECT_LE(seconds, 120.0) << m->name;
    }
    auto rotation = ContentManifest::musicRotation();
    // The gacha track joins for the seam check; the length limits above ran over the rotation
    // alone.
    rotation.push_back(ContentManifest::gachaMusic());
    for (const ContentAsset* m : rotation) {
        const Pcm pcm = read(kAssets / m->path());
        ASSERT_GT(pcm.samples.size(), 2u) << m->name;
        // The jump from the last sample back to the first is no bigger than steps the track takes anyway.
        int biggest = 0;
        for (size_t i = 1; i < pcm.samples.size(); ++i)
            biggest = std::max(biggest, std::abs(pcm.samples[i] - pcm.samples[i - 1]));
        EXPECT_LE(std::abs(pcm.samples.front() - pcm.samples.back()), biggest) << m->name;
    }
}

} // namespace
