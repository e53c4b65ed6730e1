#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Toggle;

// One switch of the options window: power saving, experience balls, experience texts, damage numbers or
// attack effects, whichever of its five fields is set (the first set one wins). Each change is saved at once.
class SystemOption : public Component {
public:
    bool shouene = false;
    bool exp_ball = false;
    bool exp_text = false;
    bool damage_text = false;
    bool effect = false;
    Ref<Toggle> tog;

    void OnToggle();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // The option flag this switch controls (null when no field is set).
    bool* flag() const;
};
