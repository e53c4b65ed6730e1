#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The two test buttons (shown only when the game is started with --debug): one shows an object, the
// other starts the screen shatter of the object's effect.
class TestButton : public Component {
public:
    Ref<GameObject> game_object;
    void OnButton();
    void OnGachaButton();
};
