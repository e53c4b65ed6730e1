#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/PointerEvents.h"
#include <memory>

class Graphic;

// Base of the controls: interactable (also through the canvas groups above), and a look per state —
// a tint of the target graphic or a swapped sprite on the target image.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Pressed, Disabled };
    struct ColorBlock {
        Color normalColor = Color::white();
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1;
    };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;                            // the object's own graphic when not set
    std::shared_ptr<Sprite> pressedSprite, disabledSprite; // SpriteSwap

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Interactable itself, active, enabled and not locked by a canvas group.
    bool IsInteractable() const;
    State currentState() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void catchUp() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Puts the look of the current state on the target graphic.
    void applyState();
    Graphic* target() const;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    int pressPointer_ = -1;
    State shown_ = State::Normal;
    bool shownValid_ = false;
};
