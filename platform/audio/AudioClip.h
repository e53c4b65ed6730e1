#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// A sound asset: its name (what the game shows, e.g. the track title), its length and, when a device is
// open, what plays it. The length comes from the file's headers alone (nothing is decoded), so it is known
// without a device; a clip loaded by name reads them when its length is first asked for, so the start
// opens none of the files. WAV clips are decoded whole on first play; Ogg Vorbis
// clips (music) are streamed from the file while they play.
class AudioClip {
public:
    // "bgm/field_1" → assets/bgm/field_1.ogg or .wav; cached by name; null (logged once) when missing.
    static std::shared_ptr<AudioClip> Load(const std::string& resourceName);
    // A clip of a given length with no samples (tests, silent placeholders).
    static std::shared_ptr<AudioClip> silent(std::string name, float seconds);
    static void clearCache();
    // Seconds of sound in a file, from its headers; 0 (logged) when they cannot be read.
    static float fileLength(const std::string& path);

    AudioClip(std::string name, std::string path, float length);
    // A clip whose length is read from the file's headers on first use.
    AudioClip(std::string name, std::string path);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The asset's own name (the last part of the resource name).
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    float length() const;
    // Ogg Vorbis: played as the device's one music stream.
    bool streamed() const { return streamed_; }
    // Decoded for the device on first play (null without a device or a file, or for a streamed clip).
    Mix_Chunk* chunk();
    // The open stream of a streamed clip (null without a device or a file).
    Mix_Music* music();

private:
    std::string name_;
    std::string path_;
    mutable float length_;
    mutable bool lengthKnown_ = true;
    bool streamed_ = false;
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
    bool tried_ = false;
};
