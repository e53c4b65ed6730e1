/*
 * Passes callbacks from any thread to the one that calls drain.
 */
#include "platform/core/MainThread.h"

void MainThread::post(std::function<void()> f) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(f));
}

void MainThread::drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(mutex_);
        // Callbacks run without the lock, so they may post; that work waits for the next drain.
        work.swap(queue_);
    }
    for (auto& f : work)
        f();
}

size_t MainThread::pending() {
    std::lock_guard lock(mutex_);
    return queue_.size();
}
