#pragma once
#include "platform/core/ControlEvent.h"
#include "platform/ui/Selectable.h"

// An on/off switch: a press flips it; `graphic` (the check mark) is shown while it is on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<Graphic> graphic;
    ControlEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the value; a change raises onValueChanged.
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void showGraphic();
    bool isOn_ = true;
};
