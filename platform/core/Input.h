#pragma once
#include "platform/core/Math.h"
#include <vector>

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // screen pixels, origin at the lower-left corner
    Vector2 deltaPosition; // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Back, F11, Space, Enter };

// Fingers and keys as the game sees them in one frame. Backends queue raw events at any time; the
// engine turns them into this frame's touches at the start of the frame, so a finger that goes down
// and up between two frames is still seen to begin, and to end in the next frame.
class Input {
public:
    static int touchCount() { return static_cast<int>(touches_.size()); }
    static const Touch& GetTouch(int i) { return touches_.at(i); }
    static const std::vector<Touch>& touches() { return touches_; }
    static bool GetKeyDown(Key k);
    static float wheelDelta() { return wheel_; }
    // True when the last finger events came from a mouse (a desktop without touches).
    static bool fromMouse() { return fromMouse_; }
    // Where the mouse is (screen pixels, lower-left origin), pressed or not; the wheel scrolls what is there.
    static Vector2 mousePosition() { return mousePosition_; }

    // Backend side.
    static void queueFingerDown(int id, Vector2 p, bool mouse = false);
    static void queueFingerMove(int id, Vector2 p, bool mouse = false);
    static void queueFingerUp(int id, Vector2 p, bool mouse = false);
    static void queueKey(Key k);
    static void queueWheel(float dy);
    static void setMousePosition(Vector2 p) { mousePosition_ = p; }
    static void beginFrame();
    static void reset();

private:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        int id;
        Vector2 p;
        bool mouse;
    };
    static Touch* find(int id);
    static inline std::vector<Touch> touches_;
    static inline std::vector<Event> queue_;
    static inline std::vector<Event> carry_;
    static inline std::vector<Event> frameEvents_; // reused each frame
    static inline std::vector<Key> keysQueued_, keysDown_;
    static inline float wheelQueued_ = 0, wheel_ = 0;
    static inline bool fromMouse_ = false;
    static inline Vector2 mousePosition_{};
};
