#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <vector>

class Button;

// A tab of the menu bar: shows its window, hides the others, and stays pressed (not pressable) while its
// window is open; the other tabs become pressable again.
class ChangeWindowButton : public Component {
public:
    Ref<GameObject> OpenObj;
    std::vector<Ref<GameObject>> CloseObj;
    std::vector<Ref<Button>> OhterButton;

    void OnButton();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Ref<Button> button_;
};
