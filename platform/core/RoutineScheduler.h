#pragma once
#include "platform/core/Routine.h"
#include <vector>

// Runs the timed routines of all components. Routines resume on the main loop at two points of the
// frame: after the frame's updates (every wait but the end of the frame) and after drawing.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler* current() { return current_; }

    // Starts a routine: it runs at once up to its first wait.
    RoutineHandle start(Component* owner, Routine routine);
    void stop(RoutineHandle h);
    void stopAll(const Component* owner);
    bool isRunning(RoutineHandle h) const;
    size_t runningCount() const;
    // Game-time waits on the heap, those left behind included (they stay few: see compact).
    size_t gameTimeWaitsKept() const { return due_.size(); }

    void resumeAfterUpdates();
    void resumeEndOfFrame();

    bool startChild(Routine::Handle child, Routine::Handle parent);

private:
    // What a suspended routine waits for is copied here from its coroutine frame each time it suspends
    // (and when a child ends), so a pass asks every waiting routine without reading its frame.
    struct Entry {
        Routine::Handle h;
        Component* owner = nullptr;
        uint64_t id = 0;
        double until = 0;
        int64_t suspendedFrame = 0;
        RoutineWait wait = RoutineWait::Ready;
        bool stopped = false;
    };
    bool isReady(const Entry& e, bool endOfFramePass) const;
    static void keepWait(Entry& e);
    void resumeAt(size_t index);
    void finish(size_t index);
    void stopIndex(size_t index);
    bool onStack(uint64_t id) const;
    void compact();
    size_t indexOf(uint64_t id) const;

    // What the next after-updates pass can find, folded in as routines suspend: most frames every routine
    // waits for a game time still to come, and then the pass looks at none of them.
    void fold(const Entry& e);
    bool mustLook_ = true;
    // Every wait for a game time, soonest first (a heap). A routine that has since gone, or waits for
    // something else, leaves its old wait behind; it is dropped when it comes up. While every routine
    // waits for a game time, the end of the frame or a child, a pass resumes those whose time has come
    // straight from here, in the order of the list, without looking at the others.
    struct Due {
        double until;
        uint64_t id;
    };
    std::vector<Due> due_;
    std::vector<uint64_t> dueNow_;
    static bool later(const Due& a, const Due& b) {
        return a.until > b.until || (a.until == b.until && a.id > b.id);
    }
    double soonestDue() const;
    void resumeDue();
    size_t findById(uint64_t id) const;
    size_t holes_ = 0; // finished entries not yet compacted away

    static inline RoutineScheduler* current_ = nullptr;
    std::vector<Entry> entries_;
    std::vector<uint64_t> stack_;
    uint64_t nextId_ = 1;
    int passDepth_ = 0;
    bool dirty_ = false;
};
