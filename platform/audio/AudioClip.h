#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;

// A sound asset: its name (what the game shows, e.g. the track title), its length and, when a device is
// open, its decoded samples. The length comes from the file itself, so it is known without a device.
class AudioClip {
public:
    // "bgm/field_1" → assets/bgm/field_1.wav; cached by name; null (logged once) when missing.
    static std::shared_ptr<AudioClip> Load(const std::string& resourceName);
    // A clip of a given length with no samples (tests, silent placeholders).
    static std::shared_ptr<AudioClip> silent(std::string name, float seconds);
    static void clearCache();

    AudioClip(std::string name, std::string path, float length);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The asset's own name (the last part of the resource name).
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    float length() const { return length_; }
    // Decoded for the device on first play (null without a device or a file).
    Mix_Chunk* chunk();

private:
    std::string name_;
    std::string path_;
    float length_;
    Mix_Chunk* chunk_ = nullptr;
    bool tried_ = false;
};
