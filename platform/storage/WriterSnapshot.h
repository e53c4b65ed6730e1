#pragma once
#include <mutex>
#include <utility>

// A value handed from the main thread to the save store's writer thread without a new copy each time:
// three buffers take turns (the one the main thread fills, the newest handed over, the one the writer
// reads), so neither side waits for the other and, once each buffer has grown to the value's size,
// handing over allocates nothing. The writer always gets the newest value handed over.
template <class T> class WriterSnapshot {
public:
    // Main thread: the buffer to fill (it holds an older value; overwrite all of it).
    T& next() { return front_; }
    // Main thread: the filled buffer becomes the newest value.
    void publish() {
        std::lock_guard lock(mutex_);
        std::swap(front_, ready_);
        fresh_ = true;
    }
    // Writer thread: the newest value handed over; it stays untouched until the next take().
    const T& take() {
        std::lock_guard lock(mutex_);
        if (fresh_) {
            std::swap(ready_, back_);
            fresh_ = false;
        }
        return back_;
    }

private:
    std::mutex mutex_;
    T front_{}, ready_{}, back_{};
    bool fresh_ = false;
};
