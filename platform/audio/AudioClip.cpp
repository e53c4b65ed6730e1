#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/render/Resources.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <filesystem>
#include <unordered_map>

namespace {
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> c;
    return c;
}

// The length from the file's own header and data size; no device needed.
float wavLength(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
        Log::error("cannot read sound " + path + ": " + SDL_GetError());
        return 0;
    }
    SDL_FreeWAV(buf);
    int bytes = SDL_AUDIO_BITSIZE(spec.format) / 8;
    double perSecond = double(spec.freq) * spec.channels * bytes;
    return perSecond > 0 ? static_cast<float>(len / perSecond) : 0;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourceName) {
    auto& c = cache();
    if (auto it = c.find(resourceName); it != c.end()) return it->second;
    std::string path = Resources::soundPath(resourceName);
    std::shared_ptr<AudioClip> clip;
    if (std::filesystem::exists(path)) {
        std::string name = resourceName.substr(resourceName.find_last_of('/') + 1);
        clip = std::make_shared<AudioClip>(name, path, wavLength(path));
    } else {
        Log::error("missing sound \"" + resourceName + "\" (" + path + ")");
    }
    c.emplace(resourceName, clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::silent(std::string name, float seconds) {
    return std::make_shared<AudioClip>(std::move(name), "", seconds);
}

void AudioClip::clearCache() {
    cache().clear();
}

AudioClip::AudioClip(std::string name, std::string path, float length)
    : name_(std::move(name)), path_(std::move(path)), length_(length) {}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

Mix_Chunk* AudioClip::chunk() {
    if (chunk_ || tried_ || path_.empty() || !AudioDevice::isOpen()) return chunk_;
    tried_ = true;
    chunk_ = Mix_LoadWAV(path_.c_str());
    if (!chunk_) Log::error("cannot decode sound " + path_ + ": " + Mix_GetError());
    return chunk_;
}
