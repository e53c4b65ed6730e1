#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <array>

namespace {
constexpr int kChannels = 32;
bool opened = false;
// Handles carry the channel and a generation, so stopping an old sound never stops the channel's new one.
std::array<int, kChannels> generation{};

int channelOf(int handle) {
    return handle >= 0 ? handle % kChannels : -1;
}
bool current(int handle) {
    int ch = channelOf(handle);
    return ch >= 0 && generation[ch] == handle / kChannels;
}
int toMixVolume(float v) {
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
    if (ch < 0 || ch >= kChannels) return -1;
    Mix_Volume(ch, toMixVolume(volume));
    ++generation[ch];
    return generation[ch] * kChannels + ch;
}

void AudioDevice::stop(int handle) {
    if (opened && current(handle)) Mix_HaltChannel(channelOf(handle));
}

void AudioDevice::setVolume(int handle, float volume) {
    if (opened && current(handle)) Mix_Volume(channelOf(handle), toMixVolume(volume));
}

bool AudioDevice::channelPlaying(int handle) {
    return opened && current(handle) && Mix_Playing(channelOf(handle)) != 0;
}
