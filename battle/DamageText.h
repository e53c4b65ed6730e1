#pragma once
#include "platform/core/Component.h"

// A floating number: rises 50 units in a second, then gives itself back to the pool.
class DamageText : public Component {
protected:
    void OnEnable() override;
};
