#pragma once
#include "platform/core/Component.h"

class Button;

// The forced reincarnation: 10 diamonds for a new life at once, after a confirmation.
class KyouseiTenseiButton : public Component {
public:
    static constexpr int kCost = 10;

    Ref<Button> button;
    Ref<GameObject> window;

    void onButton();
    void onCheckButton();
    // Whether a forced reincarnation can be bought now.
    bool usable() const;

protected:
    void Start() override;
    void Update() override;
};
