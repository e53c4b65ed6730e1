#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Button;
class WindowStack;

// On a window with a close control: while the window is shown it stands in the window stack, so the
// escape or back key presses that control as a finger would. A window without one gets no such part.
class ClosableWindow : public Component {
public:
    Ref<Button> close_button;

    // Presses the close control; false when it is missing or cannot be pressed just now.
    bool close();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<WindowStack> stack_;
};
