#pragma once
#include "platform/core/Component.h"

// For one-off objects: destroys its object once no camera sees it any more.
class OnDisableObject : public Component {
protected:
    void OnBecameInvisible() override;
};
