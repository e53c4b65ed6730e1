#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// A close button: hides its window.
class CloseWindow : public Component {
public:
    Ref<GameObject> window;
    void OnButton();
};
