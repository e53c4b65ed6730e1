#include "ui/ChangeWindowButton.h"
#include "platform/ui/Button.h"

void ChangeWindowButton::Awake() {
    button_ = Ref<Button>(GetComponent<Button>());
}

void ChangeWindowButton::OnButton() {
    if (Button* b = button_.get()) b->setInteractable(false);
    if (GameObject* w = OpenObj.get()) w->SetActive(true);
    for (auto& o : CloseObj)
        if (GameObject* w = o.get()) w->SetActive(false);
    for (auto& o : OhterButton)
        if (Button* b = o.get()) b->setInteractable(true);
}

void ChangeWindowButton::LateUpdate() {
    // A window put away by its own close control, the escape key or the reincarnation show leaves no tab
    // stuck: its tab can be pressed again.
    Button* b = button_.get();
    GameObject* w = OpenObj.get();
    if (b && w && !b->interactable() && !w->activeSelf()) b->setInteractable(true);
}
