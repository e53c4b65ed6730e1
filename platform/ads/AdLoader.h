#pragma once
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

// Loads of one advertisement: each runs on a worker thread of its own, and answers at the first frame
// whose clock has reached its time. The main loop lets a due load answer and waits for its worker to
// raise the event, so the frame an event arrives in depends on the clock only and a seed replays.
class AdLoader {
public:
    // Runs on the worker: true when the creative is there.
    using Work = std::function<bool()>;
    // Runs on the worker when the load answers.
    using Answer = std::function<void(bool ok)>;

    AdLoader() = default;
    ~AdLoader();
    AdLoader(const AdLoader&) = delete;
    AdLoader& operator=(const AdLoader&) = delete;

    void start(double readyAt, Work work, Answer answer);
    // Main loop: every load due at `now` answers before this returns.
    void update(double now);
    // Loads not answered yet never answer.
    void cancelAll();
    bool busy() const { return !jobs_.empty(); }

private:
    struct Job {
        double readyAt = 0;
        std::promise<bool> go; // true: answer; false: cancelled
        std::thread worker;
    };
    std::vector<std::unique_ptr<Job>> jobs_;
};
