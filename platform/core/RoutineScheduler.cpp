#include "platform/core/RoutineScheduler.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include <algorithm>
#include <array>
#include <limits>
#include <new>

// --- frame allocator -------------------------------------------------------------------------------------
namespace {
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 64; // frames up to 4 KiB are recycled
struct FreeNode {
    FreeNode* next;
};
std::array<FreeNode*, kClasses>& freeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls >= kClasses) return ::operator new(size);
    auto& head = freeLists()[cls];
    if (head) {
        FreeNode* n = head;
        head = n->next;
        return n;
    }
    return ::operator new(cls* kClassSize);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = freeLists()[cls];
    freeLists()[cls] = n;
}

// --- waits ------------------------------------------------------------------------------------------------
namespace detail {
// Whether a routine has waited for the end of the frame since the last end-of-frame pass began: without
// one, that pass would resume nothing.
bool endOfFrameWaiting = false;

void suspendOn(Routine::promise_type& p, RoutineWait w, double until) {
    if (w == RoutineWait::EndOfFrame) endOfFrameWaiting = true;
    p.wait = w;
    p.until = until;
    p.suspendedFrame = Time::frameCount();
    p.pred = nullptr;
    p.predObj = nullptr;
}
double gameTimeNow() {
    return Time::timeAsDouble();
}
double realTimeNow() {
    return Time::realtimeAsDouble();
}
} // namespace detail

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    auto* s = RoutineScheduler::current();
    if (!s) {
        child.destroy();
        return false;
    }
    return s->startChild(child, parent);
}

// --- scheduler --------------------------------------------------------------------------------------------
RoutineScheduler::RoutineScheduler() {
    entries_.reserve(256);
    due_.reserve(256);
    dueNow_.reserve(64);
    stack_.reserve(16);
    current_ = this;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.h) e.h.destroy();
    if (current_ == this) current_ = nullptr;
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner) ++owner->liveRoutines_;
    uint64_t id = nextId_++;
    h.promise().id = id;
    entries_.push_back({h, owner, id});
    resumeAt(entries_.size() - 1);
    return RoutineHandle{id};
}

bool RoutineScheduler::startChild(Routine::Handle child, Routine::Handle parent) {
    size_t pi = indexOf(parent.promise().id);
    Component* owner = pi < entries_.size() ? entries_[pi].owner : nullptr;
    uint64_t id = nextId_++;
    child.promise().id = id;
    child.promise().parentId = parent.promise().id;
    parent.promise().wait = RoutineWait::Child;
    if (owner) ++owner->liveRoutines_;
    entries_.push_back({child, owner, id});
    size_t ci = entries_.size() - 1;
    resumeAt(ci);
    // A child that finished at once lets the parent go on without waiting.
    bool childRunning = indexOf(id) < entries_.size();
    if (!childRunning) parent.promise().wait = RoutineWait::Ready;
    return childRunning;
}

size_t RoutineScheduler::indexOf(uint64_t id) const {
    for (size_t i = entries_.size(); i-- > 0;)
        if (entries_[i].id == id && entries_[i].h) return i;
    return entries_.size();
}

bool RoutineScheduler::onStack(uint64_t id) const {
    return std::find(stack_.begin(), stack_.end(), id) != stack_.end();
}

void RoutineScheduler::resumeAt(size_t index) {
    uint64_t id = entries_[index].id;
    stack_.push_back(id);
    entries_[index].h.promise().wait = entries_[index].wait = RoutineWait::Ready;
    entries_[index].h.resume();
    stack_.pop_back();
    index = indexOf(id); // starting routines may have grown the list
    if (index >= entries_.size()) return;
    Entry& e = entries_[index];
    if (e.h.done() || e.stopped)
        finish(index);
    else
        keepWait(e);
}

void RoutineScheduler::keepWait(Entry& e) {
    const auto& p = e.h.promise();
    e.wait = p.wait;
    e.until = p.until;
    e.suspendedFrame = p.suspendedFrame;
    if (!current_) return;
    if (e.wait == RoutineWait::GameTime) {
        current_->due_.push_back({e.until, e.id});
        std::push_heap(current_->due_.begin(), current_->due_.end(), later);
    }
    current_->fold(e);
}

void RoutineScheduler::fold(const Entry& e) {
    switch (e.wait) {
    case RoutineWait::GameTime:
    case RoutineWait::EndOfFrame:
    case RoutineWait::Child:
        break; // the heap of game times, the end-of-frame pass or the child's end sees to these
    default:
        mustLook_ = true;
    }
}

void RoutineScheduler::finish(size_t index) {
    Entry& e = entries_[index];
    auto& p = e.h.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            Log::error(std::string("routine stopped by an error: ") + ex.what());
        } catch (...) {
            Log::error("routine stopped by an unknown error");
        }
    }
    uint64_t parent = e.stopped ? 0 : p.parentId;
    if (!e.stopped && e.owner) --e.owner->liveRoutines_;
    e.h.destroy();
    e.h = {};
    dirty_ = true;
    ++holes_;
    if (parent) {
        size_t pi = indexOf(parent);
        if (pi < entries_.size()) {
            entries_[pi].h.promise().wait = entries_[pi].wait = RoutineWait::Ready;
            mustLook_ = true;
        }
    }
}

void RoutineScheduler::stopIndex(size_t index) {
    Entry& e = entries_[index];
    if (!e.h) return;
    if (!e.stopped && e.owner) --e.owner->liveRoutines_;
    if (onStack(e.id)) {
        e.stopped = true; // destroyed when it next suspends
        return;
    }
    e.stopped = true;
    e.h.destroy();
    e.h = {};
    dirty_ = true;
    ++holes_;
}

void RoutineScheduler::stop(RoutineHandle h) {
    size_t i = indexOf(h.id);
    if (i < entries_.size()) stopIndex(i);
}

void RoutineScheduler::stopAll(const Component* owner) {
    if (!owner) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].h && !entries_[i].owner) stopIndex(i);
        return;
    }
    // Every deactivation asks this of each component; most have none running. Those that do are found
    // from the newest back, and stopped oldest first.
    if (owner->liveRoutines_ == 0) return;
    size_t first = entries_.size();
    uint32_t found = 0;
    for (size_t i = entries_.size(); i-- > 0 && found < owner->liveRoutines_;)
        if (entries_[i].h && !entries_[i].stopped && entries_[i].owner == owner) {
            first = i;
            ++found;
        }
    for (size_t i = first; i < entries_.size() && owner->liveRoutines_ > 0; ++i)
        if (entries_[i].h && !entries_[i].stopped && entries_[i].owner == owner) stopIndex(i);
}

bool RoutineScheduler::isRunning(RoutineHandle h) const {
    size_t i = indexOf(h.id);
    return i < entries_.size() && !entries_[i].stopped;
}

size_t RoutineScheduler::runningCount() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.h && !e.stopped) ++n;
    return n;
}

bool RoutineScheduler::isReady(const Entry& e, bool endOfFramePass) const {
    constexpr double kEpsilon = 1e-6; // so that 36 steps of 1/60 s make exactly 0.6 s
    const int64_t frame = Time::frameCount();
    if (endOfFramePass) return e.wait == RoutineWait::EndOfFrame && frame >= e.suspendedFrame;
    switch (e.wait) {
    case RoutineWait::Ready:
        return true;
    case RoutineWait::NextFrame:
        return frame > e.suspendedFrame;
    case RoutineWait::GameTime:
        return frame > e.suspendedFrame && Time::timeAsDouble() + kEpsilon >= e.until;
    case RoutineWait::RealTime:
        return frame > e.suspendedFrame && Time::realtimeAsDouble() + kEpsilon >= e.until;
    case RoutineWait::Until: {
        const auto& p = e.h.promise();
        return p.pred && p.pred(p.predObj);
    }
    case RoutineWait::EndOfFrame:
    case RoutineWait::Child:
        return false;
    }
    return false;
}

size_t RoutineScheduler::findById(uint64_t id) const {
    // Entries are kept in the order they started, and ids are handed out in that order.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    return it != entries_.end() && it->id == id && it->h ? size_t(it - entries_.begin()) : entries_.size();
}

double RoutineScheduler::soonestDue() const {
    return due_.empty() ? std::numeric_limits<double>::infinity() : due_.front().until;
}

// Only game-time waits can be due (mustLook_ is clear): those whose time has come are resumed in the order
// of the list, as a pass over the whole list would. A wait begun this very frame, or one that has since
// become another, is not resumed; the first goes back to wait for the next frame.
void RoutineScheduler::resumeDue() {
    constexpr double kEpsilon = 1e-6; // as isReady
    const double now = Time::timeAsDouble();
    dueNow_.clear();
    while (!due_.empty() && now + kEpsilon >= due_.front().until) {
        std::pop_heap(due_.begin(), due_.end(), later);
        const Due d = due_.back();
        due_.pop_back();
        size_t i = findById(d.id);
        if (i < entries_.size() && entries_[i].wait == RoutineWait::GameTime && entries_[i].until == d.until)
            dueNow_.push_back(d.id);
    }
    std::sort(dueNow_.begin(), dueNow_.end());
    dueNow_.erase(std::unique(dueNow_.begin(), dueNow_.end()), dueNow_.end());
    ++passDepth_;
    const size_t n = entries_.size();
    for (uint64_t id : dueNow_) {
        size_t i = findById(id);
        if (i >= n) continue; // gone during the pass (or started in it: those have run already)
        Entry& e = entries_[i];
        if (e.stopped || e.wait != RoutineWait::GameTime) continue;
        if (isReady(e, false)) {
            resumeAt(i);
        } else {
            due_.push_back({e.until, e.id});
            std::push_heap(due_.begin(), due_.end(), later);
        }
    }
    --passDepth_;
    compact();
}

void RoutineScheduler::resumeAfterUpdates() {
    constexpr double kEpsilon = 1e-6; // as isReady
    if (!mustLook_) {
        if (Time::timeAsDouble() + kEpsilon >= soonestDue())
            resumeDue();
        else
            compact();
        return;
    }
    // Looked at anew: what is left waiting, and what suspends during the pass, is folded in again.
    mustLook_ = false;
    ++passDepth_;
    // Routines started during the pass have already run to their first wait.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.h || e.stopped) continue;
        if (isReady(e, false))
            resumeAt(i);
        else
            fold(e);
    }
    --passDepth_;
    compact();
}

void RoutineScheduler::resumeEndOfFrame() {
    // Every routine waiting for the end of the frame is resumed by the first such pass after it began
    // waiting, so with none begun since the last one there is nothing to look at.
    if (!detail::endOfFrameWaiting) {
        compact();
        return;
    }
    detail::endOfFrameWaiting = false;
    ++passDepth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.h || e.stopped) continue;
        if (isReady(e, true)) resumeAt(i);
    }
    --passDepth_;
    compact();
}

void RoutineScheduler::compact() {
    // Waits left behind by routines stopped or gone come up only when their time does: should they pile
    // up (long waits stopped again and again), the heap is made anew from the waits that stand.
    if (passDepth_ == 0 && stack_.empty() && due_.size() > 2 * entries_.size() + 64) {
        due_.clear();
        for (const Entry& e : entries_)
            if (e.h && !e.stopped && e.wait == RoutineWait::GameTime) due_.push_back({e.until, e.id});
        std::make_heap(due_.begin(), due_.end(), later);
    }
    // Holes are skipped by every pass, so they are swept out only once they are a good share of the list.
    if (!dirty_ || passDepth_ > 0 || !stack_.empty() || holes_ * 4 < entries_.size()) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.h; });
    dirty_ = false;
    holes_ = 0;
}
