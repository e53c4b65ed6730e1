#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include <memory>
#include <vector>

// Plays clips: one main clip (play, stop, loop) and any number of overlapping one-shots. Playing follows
// the clips' lengths in real time, with or without a sound device, so the game sees the same state
// headless. isPlaying is true while the main clip or any one-shot still sounds.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    float volume() const { return volume_; }
    void setVolume(float v);

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;
    // One-shots still sounding.
    int oneShotCount() const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double start;
        float scale;
        int channel;
    };
    void prune() const;
    void applyVolume();
    static double now();
    static int start(AudioClip& c, int loops, float volume);
    float volume_ = 1;
    bool playing_ = false;
    double mainStart_ = 0;
    int mainChannel_ = -1;
    mutable std::vector<Voice> oneShots_;
};
