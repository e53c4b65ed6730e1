#pragma once
#include "platform/core/Component.h"

// A floating number: rises 50 units in a second, then gives itself back to the pool. Its label (a child
// text) keeps clear of the numbers still rising next to it: on its first frame, once its text is set, a
// number that would cover another moves its label up a line or aside, so a burst of hits or of
// experience stays readable. The rise and its timing stay as they are.
class DamageText : public Component {
protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void keepClear();
    bool placed_ = false;
};
