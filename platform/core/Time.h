#pragma once
#include <cstdint>

// The engine's clocks. Game time follows the time scale; real time does not. The engine writes these
// once per frame, before anything of the frame runs.
class Time {
public:
    // Longest step the game may take in one frame, so a stall does not teleport the battle.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    static float deltaTime() { return delta_; }
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    // Real time since start; on the headless backend the simulated unscaled time, so runs replay exactly.
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static double realtimeAsDouble() { return realtime_; }
    static int64_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // Called by the engine at the start of a frame with the measured (or fixed) unscaled step.
    static void beginFrame(double unscaledStep, double realtime);
    static void reset();

private:
    static inline float delta_ = 0;
    static inline float unscaledDelta_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double realtime_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline float timeScale_ = 1;
};

// App-wide settings the game changes at run time.
class Application {
public:
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }
    static bool isPaused() { return paused_; }
    static void setPaused(bool p) { paused_ = p; }
    // The URL last asked to be opened (kept for tests and the headless report).
    static void OpenURL(const char* url);
    static const char* lastOpenedURL();

private:
    static inline int targetFrameRate_ = 60;
    static inline bool paused_ = false;
};
