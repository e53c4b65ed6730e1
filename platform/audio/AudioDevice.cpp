/*
 * Wraps SDL2_mixer as one set of slots: the effect channels, then a single music stream. Starting
 * a sound raises its slot's generation and returns a handle built from both, and later calls on a
 * handle act only if that generation is still the slot's current one. Nothing is played until open
 * succeeds; while closed, the play calls return -1 and calls on handles have no effect.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <array>

namespace {
constexpr int kChannels = 32;
constexpr int kMusic = kChannels; // the music stream's slot, after the effect channels
constexpr int kSlots = kChannels + 1;
bool opened = false;
Mix_Music* playingMusic = nullptr;
// Handles carry the slot and a generation, so stopping an old sound never stops the slot's new one.
std::array<int, kSlots> generation{};

int slotOf(int handle) {
    return handle >= 0 ? handle % kSlots : -1;
}
bool current(int handle) {
    int slot = slotOf(handle);
    // Slot 3 at generation 2 gives 2 * 33 + 3 = 69, which splits back into 3 and 2; the next sound
    // there gets 102 and 69 goes stale.
    return slot >= 0 && generation[slot] == handle / kSlots;
}
int toMixVolume(float v) {
    // Adding 0.5 rounds to the nearest step: 0.7 * 128 = 89.6 becomes 90.
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
} // namespace

bool AudioDevice::open() {
    if (opened) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("no sound device; playing silently: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning(std::string("no sound device; playing silently: ") + Mix_GetError());
        // Undoes the init above, so a failed open leaves no audio subsystem reference behind.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    opened = true;
    return true;
}

void AudioDevice::close() {
    if (!opened) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    playingMusic = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened = false;
}

bool AudioDevice::isOpen() {
    return opened;
}

int AudioDevice::play(Mix_Chunk* chunk, int loops, float volume) {
    if (!opened || !chunk) return -1;
    int ch = Mix_PlayChannel(-1, chunk, loops);
    // Mix_PlayChannel returns -1 when no channel is free; the sound is then dropped, not queued.
    if (ch < 0 || ch >= kChannels) return -1;
    Mix_Volume(ch, toMixVolume(volume));
    ++generation[ch];
    return generation[ch] * kSlots + ch;
}

int AudioDevice::playMusic(Mix_Music* music, int loops, float volume) {
    if (!opened || !music) return -1;
    Mix_VolumeMusic(toMixVolume(volume));
    if (Mix_PlayMusic(music, loops) != 0) {
        Log::error(std::string("cannot play music: ") + Mix_GetError());
        playingMusic = nullptr;
        return -1;
    }
    playingMusic = music;
    ++generation[kMusic];
    return generation[kMusic] * kSlots + kMusic;
}

void AudioDevice::releaseMusic(Mix_Music* music) {
    if (!opened || !music || music != playingMusic) return;
    Mix_HaltMusic();
    playingMusic = nullptr;
    // The handle of the released stream goes stale here, although no new music has started.
    ++generation[kMusic];
}

void AudioDevice::stop(int handle) {
    if (!opened || !current(handle)) return;
    if (slotOf(handle) == kMusic) {
        Mix_HaltMusic();
        playingMusic = nullptr;
    } else {
        Mix_HaltChannel(slotOf(handle));
    }
}

void AudioDevice::setVolume(int handle, float volume) {
    if (!opened || !current(handle)) return;
    if (slotOf(handle) == kMusic)
        Mix_VolumeMusic(toMixVolume(volume));
    else
        Mix_Volume(slotOf(handle), toMixVolume(volume));
}

bool AudioDevice::channelPlaying(int handle) {
    if (!opened || !current(handle)) return false;
    return slotOf(handle) == kMusic ? Mix_PlayingMusic() != 0 : Mix_Playing(slotOf(handle)) != 0;
}
