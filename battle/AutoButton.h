#pragma once
#include "platform/core/Component.h"
#include <memory>

struct Sprite;

// The auto-mode switch: its picture shows whether auto mode is on.
class AutoButton : public Component {
public:
    std::shared_ptr<Sprite> off_button;
    std::shared_ptr<Sprite> on_button;

    void OnButton();
    void enableAutoButton();

private:
    void show(bool on);
};
