/*
 * Collects raw finger, key and wheel input between frames and turns it into one steady picture per
 * frame. beginFrame first ages the touches of the last frame, then replays the events held back in
 * carry_ ahead of the newly queued ones. An event that would hide a Began or Ended phase from the
 * game is held back again, together with everything after it. All state is static, so there is a
 * single input for the whole program.
 */
#include "platform/core/Input.h"
#include <algorithm>

Touch* Input::find(int id) {
    for (auto& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

bool Input::GetKeyDown(Key k) {
    return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end();
}

void Input::queueFingerDown(int id, Vector2 p, bool mouse) {
    queue_.push_back({Kind::Down, id, p, mouse});
}
void Input::queueFingerMove(int id, Vector2 p, bool mouse) {
    queue_.push_back({Kind::Move, id, p, mouse});
}
void Input::queueFingerUp(int id, Vector2 p, bool mouse) {
    queue_.push_back({Kind::Up, id, p, mouse});
}
void Input::queueKey(Key k) {
    keysQueued_.push_back(k);
}
void Input::queueWheel(float dy) {
    wheelQueued_ += dy;
}

void Input::beginFrame() {
    // An ended touch stays readable for one full frame and goes here, before new events could
    // reuse its id.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::vector<Event>& events = frameEvents_;
    events.clear();
    events.swap(carry_); // carry_ takes the cleared buffer, so neither gives its memory back
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        Touch* t = find(e.id);
        // Once a finger has begun this frame, its later events wait for the next frame.
        if (t && t->phase == TouchPhase::Began && e.kind != Kind::Down) {
            // The whole tail waits, other fingers included, so that order is kept: with Down 1, Up
            // 1, Down 2, this frame only sees finger 1 begin.
            carry_.insert(carry_.end(), events.begin() + static_cast<long>(i), events.end());
            break;
        }
        fromMouse_ = e.mouse;
        switch (e.kind) {
        case Kind::Down:
            if (t && t->phase == TouchPhase::Ended) { // lifted and put down again: next frame
                carry_.insert(carry_.end(), events.begin() + static_cast<long>(i), events.end());
                // The break below leaves only the switch; moving i to the end is what stops the
                // loop.
                i = events.size();
                break;
            }
            if (t) { // a missed lift: carry on with the same finger
                t->position = e.p;
                break;
            }
            touches_.push_back({e.id, e.p, {}, TouchPhase::Began});
            break;
        case Kind::Move:
            if (t) {
                // Steps add up within a frame: moves from x 10 to 12 and then to 15 leave a delta
                // of 5.
                t->deltaPosition += e.p - t->position;
                t->position = e.p;
                t->phase = TouchPhase::Moved;
            }
            break;
        case Kind::Up:
            if (t) {
                t->deltaPosition += e.p - t->position;
                t->position = e.p;
                t->phase = TouchPhase::Ended;
            }
            break;
        }
    }
    // A key counts as down for one frame: the queued keys become current, and the previous ones,
    // now in keysQueued_, are cleared.
    keysDown_.swap(keysQueued_);
    keysQueued_.clear();
    wheel_ = wheelQueued_;
    wheelQueued_ = 0;
}

void Input::reset() {
    touches_.clear();
    queue_.clear();
    carry_.clear();
    keysQueued_.clear();
    keysDown_.clear();
    wheel_ = wheelQueued_ = 0;
}
