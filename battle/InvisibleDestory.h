#pragma once
#include "platform/core/Component.h"

// For one-off objects (screen shards): destroys its object two seconds after activation.
class InvisibleDestory : public Component {
protected:
    void OnEnable() override;

private:
    Routine destroyLater();
};
