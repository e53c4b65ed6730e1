#pragma once
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// The sound output behind every AudioSource. Closed (headless, tests, no sound card) it plays nothing and
// the sources keep their state by the clock alone; open, it plays through SDL2_mixer.
class AudioDevice {
public:
    // Opens the mixer; false (logged once) when there is no device.
    static bool open();
    static void close();
    static bool isOpen();
    // A channel playing the chunk (loops: -1 forever), or -1.
    static int play(Mix_Chunk* chunk, int loops, float volume);
    // The one music stream (a streamed clip): a handle like a channel's, or -1. Starting it again, or
    // another, ends the one playing.
    static int playMusic(Mix_Music* music, int loops, float volume);
    // A stream about to be freed: halted first if it is the one playing.
    static void releaseMusic(Mix_Music* music);
    static void stop(int channel);
    static void setVolume(int channel, float volume);
    static bool channelPlaying(int channel);
};
