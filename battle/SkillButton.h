#pragma once
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"
#include <vector>

class Image;

// The skill button: charges for 90 seconds, glows when ready, and starts the cut-in when pressed.
class SkillButton : public Component {
public:
    Ref<Image> slider;
    Ref<GameObject> effect;
    Ref<GameObject> cutin;
    float wait_time = 0;
    float wait_max_time = 0;

    void onButton();

protected:
    void Start() override;
    void Update() override;

private:
    void setInteractable(bool on);
    // The glow's loops, ended before the next charge starts new ones so they do not pile up.
    std::vector<TweenHandle> glow_;
};
