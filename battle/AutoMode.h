#pragma once
#include "platform/core/Component.h"

class Button;
class Text;

// On a window: with auto mode on, presses the window's button ten seconds after the window opens.
class AutoMode : public Component {
public:
    Ref<Button> button;
    Ref<Text> text;
    float time = 30;

    void endAuto();

protected:
    void OnEnable() override;
    void Update() override;
};
