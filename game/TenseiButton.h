#pragma once
#include "platform/core/Component.h"

class ShatteredDisplayEffect;
class GachaManager;

// The reincarnation button: draws the next character, shatters the screen into the gacha show and
// switches the music to the gacha track.
class TenseiButton : public Component {
public:
    Ref<ShatteredDisplayEffect> GrassEffect;
    Ref<::GachaManager> GachaManager; // the draw on the game state's object
    // Opened directly when there is no shatter effect (a scene without one still changes life).
    Ref<GameObject> gacha_window;

    void OnButton();
};
