/*
 * Tracks what is sounding by comparing start times on the real-time clock with clip lengths, and
 * passes the same starts, stops and volumes to AudioDevice. A channel of -1 means the device plays
 * nothing for that sound, yet its state advances as usual. One-shots that have run out are dropped
 * by prune, which runs in Update and before one-shots are queried.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Time.h"
#include <algorithm>
#include <cmath>

double AudioSource::now() {
    return Time::realtimeAsDouble();
}

int AudioSource::start(AudioClip& c, int loops, float volume) {
    return c.streamed() ? AudioDevice::playMusic(c.music(), loops, volume)
                        : AudioDevice::play(c.chunk(), loops, volume);
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    applyVolume();
}

void AudioSource::applyVolume() {
    float v = mute ? 0 : volume_;
    AudioDevice::setVolume(mainChannel_, v);
    for (auto& s : oneShots_)
        AudioDevice::setVolume(s.channel, v * s.scale);
}

void AudioSource::Play() {
    AudioDevice::stop(mainChannel_);
    mainChannel_ = -1;
    playing_ = clip != nullptr;
    if (!clip) return;
    mainStart_ = now();
    mainChannel_ = start(*clip, loop ? -1 : 0, mute ? 0 : volume_);
}

void AudioSource::Stop() {
    playing_ = false;
    AudioDevice::stop(mainChannel_);
    mainChannel_ = -1;
    for (auto& s : oneShots_)
        AudioDevice::stop(s.channel);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c) return;
    int ch = start(*c, 0, (mute ? 0 : volume_) * volumeScale);
    // Recorded even when ch is -1, so it counts until its length has passed. The shared pointer
    // keeps the clip alive meanwhile.
    oneShots_.push_back({c, now(), volumeScale, ch});
}

void AudioSource::prune() const {
    double t = now();
    // A clip of length 0 goes at the first prune.
    std::erase_if(oneShots_, [t](const Voice& v) { return t - v.start >= double(v.clip->length()); });
}

bool AudioSource::isPlaying() const {
    prune();
    if (!oneShots_.empty()) return true;
    if (!playing_ || !clip) return false;
    return loop || now() - mainStart_ < double(clip->length());
}

float AudioSource::time() const {
    if (!playing_ || !clip || clip->length() <= 0) return 0;
    double t = now() - mainStart_;
    // For a 3-second clip at 7.5 seconds, looping gives 1.5 while a single play stays at 3.
    if (loop) return static_cast<float>(std::fmod(t, double(clip->length())));
    return static_cast<float>(std::min(t, double(clip->length())));
}

int AudioSource::oneShotCount() const {
    prune();
    return static_cast<int>(oneShots_.size());
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Update() {
    prune();
}
