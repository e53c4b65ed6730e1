#pragma once
#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"
#include <vector>

// Routes fingers to the UI: each frame it finds the topmost UI element under every finger that went down,
// sends press, release, click, drag and wheel events to the controls, and answers whether a finger is
// over the UI (a finger that goes down on a button or window does not reach the battle field).
// One per scene; put it on an object made early so its update runs before the game's.
class EventSystem : public Component {
public:
    // Pixels a finger must move before a press turns into a drag.
    float dragThreshold = 10;

    static EventSystem* current();

    // Whether the finger with that id (-1: the mouse, finger 0) is over a UI element now.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The topmost UI element (raycast target) under a screen point, or null.
    static GameObject* RaycastUI(Vector2 screen);
    // Every raycast target under the point, topmost first.
    static std::vector<GameObject*> RaycastAllUI(Vector2 screen);
    // The object a finger pressed (null when none or lifted).
    GameObject* pressedObject(int pointerId) const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Pointer {
        PointerEventData data;
        Ref<Component> down;  // received the press
        Ref<Component> click; // would receive the click
        Ref<Component> drag;  // would receive the drag
        bool active = false;
    };
    Pointer* pointer(int id);
    void press(Pointer& p, Vector2 pos);
    void move(Pointer& p, Vector2 pos);
    void release(Pointer& p, Vector2 pos);
    std::vector<Pointer> pointers_;
    std::vector<Touch> frameTouches_;
};
