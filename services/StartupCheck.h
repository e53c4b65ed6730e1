#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

// Looks, off the main loop, at what the game needs to run well: the content pack, a writable data folder
// and (in a window) the sound device. A shortfall is one error line in the log; the game goes on.
class StartupCheck {
public:
    struct Needs {
        std::string assetsDir;
        std::string dataDir;
        bool wantSound = false; // a window wants sound; headless runs do not
        bool soundOpen = false; // the sound device as the main loop found it
    };
    // The shortfalls, as one text, or empty (runs on the calling thread; the worker calls it).
    static std::string findShortfalls(const Needs& needs);

    StartupCheck() = default;
    ~StartupCheck();
    StartupCheck(const StartupCheck&) = delete;
    StartupCheck& operator=(const StartupCheck&) = delete;
    // Starts the look on a worker; its line reaches the log through the main loop.
    void start(Needs needs);
    // Until the look is over (tests).
    void wait();

private:
    std::thread worker_;
    // The line is not written once the check is gone (the game it spoke of has ended).
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};
