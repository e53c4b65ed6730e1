#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

// How a window comes and goes: it slides in from the side or springs up from below (or out of the
// object that opened it) to the middle of the screen, and slides or drops away again. Every move works on
// the window's anchored position; the open moves end at 0 on their axis.
class windowAnimation : public Component {
public:
    // The window's rectangle (its own object when not set).
    Ref<GameObject> rect;
    // Home anchored position, read on creation.
    Vector2 pos{};

    static constexpr float kSlide = 0.4f;  // openWindow / closeWindow
    static constexpr float kRise = 0.5f;   // openWindowY without an origin, closeWindowY, closeWindowPresent
    static constexpr float kSpring = 0.8f; // openWindowY out of an object
    static constexpr float kPresentDrop = -1000;

    // Shows the window and slides its x to 0.
    void openWindow();
    // Slides its x back home, then hides it.
    void closeWindow();
    // Shows the window; without `r` it rises from home to y 0 while growing to full size; with `r` it
    // springs out of that object (from r's world x and y, at 0.15 of its size) in one jump to (0, 0).
    void openWindowY(GameObject* r = nullptr);
    // Drops its y to -home y, then hides it.
    void closeWindowY();
    // Drops its y to -1000, then hides it and puts it back home (the fairy's present window).
    void closeWindowPresent();
    // Hides it at once.
    void closeWindowNoAnim();

protected:
    void Awake() override;

private:
    GameObject& window();
    Transform& place();
    // The home position is read once, on creation or at the first move of a window never shown before.
    void readHome();
    // A new move ends the one still running, so the last press decides where the window ends up.
    void stopMoves();
    bool homeRead_ = false;
    TweenHandle move_, scale_;
};
