#pragma once
#include <functional>
#include <mutex>
#include <vector>

// Work finished on other threads (network replies) is posted here and run on the main loop at the
// start of a frame, before any component's update, so game code never needs a lock.
class MainThread {
public:
    static void post(std::function<void()> f);
    // Runs everything posted so far; called by the engine.
    static void drain();
    static size_t pending();

private:
    static inline std::mutex mutex_;
    static inline std::vector<std::function<void()>> queue_;
};
