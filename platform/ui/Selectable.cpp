/*
 * Derives one of three states from the interactable flag, the canvas groups and a press, and puts
 * its look on the target graphic. Pointer events and enabling only change flags and then go
 * through applyState, which touches the graphic only when the state differs from the one last
 * shown. Disabling takes the look off again and forgets what was shown, so the next enable applies
 * it afresh.
 */
#include "platform/ui/Selectable.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/Graphic.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"

namespace {
Color scaled(Color c, float m) {
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
            std::min(1.0f, c.a * m)};
}
} // namespace

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

Graphic* Selectable::target() const {
    return targetGraphic.get();
}

void Selectable::setInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    applyState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::interactableOf(gameObject());
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    pressed_ = true;
    pressPointer_ = e.pointerId;
    applyState();
}

// A release by a pointer other than the last one to press is ignored. Interactability is not asked
// here, so a press still ends when the control was locked in between.
void Selectable::OnPointerUp(PointerEventData& e) {
    if (pressPointer_ >= 0 && e.pointerId != pressPointer_) return;
    pressed_ = false;
    pressPointer_ = -1;
    applyState();
}

void Selectable::OnEnable() {
    shownValid_ = false;
    applyState();
}

void Selectable::OnDisable() {
    pressed_ = false;
    pressPointer_ = -1;
    shownValid_ = false;
    if (Graphic* g = target()) {
        if (transition == Transition::ColorTint) g->setStateTint(Color::white());
        if (transition == Transition::SpriteSwap)
            if (auto* im = dynamic_cast<Image*>(g)) im->overrideSprite = nullptr;
    }
}

// Canvas groups above may lock or unlock it at any time; the look follows once a frame. The look is all
// this keeps up (nothing but the renderer reads the tint or the swapped picture), so while nothing is
// drawn it sleeps, and is brought up to date when drawing resumes.
void Selectable::LateUpdate() {
    applyState();
    if (RenderSystem::visibilityOnly()) sleep(true);
}

void Selectable::catchUp() {
    // A disabled control reads as State::Disabled, so without this check the look OnDisable took
    // off would come back.
    if (isActiveAndEnabled()) applyState();
}

void Selectable::applyState() {
    State s = currentState();
    // A changed colour or sprite therefore shows only from the next state change or enable.
    if (shownValid_ && s == shown_) return;
    shown_ = s;
    shownValid_ = true;
    Graphic* g = target();
    if (!g) return;
    switch (transition) {
    case Transition::None:
        break;
    case Transition::ColorTint: {
        Color c = s == State::Disabled  ? colors.disabledColor
                  : s == State::Pressed ? colors.pressedColor
                                        : colors.normalColor;
        g->setStateTint(scaled(c, colors.colorMultiplier));
        break;
    }
    case Transition::SpriteSwap:
        // Only an Image can swap pictures; for Normal the override is cleared and the image's own
        // sprite shows.
        if (auto* im = dynamic_cast<Image*>(g))
            im->overrideSprite = s == State::Disabled  ? disabledSprite
                                 : s == State::Pressed ? pressedSprite
                                                       : nullptr;
        break;
    }
}
