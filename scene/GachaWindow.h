#pragma once
#include "platform/core/Ref.h"

class CameraShake;
class CanvasGroup;
class Character_Sprites;
class GachaAnimManager;
class GachaManager;
class GameObject;
class Scene;

// What the gacha window needs from the rest of the scene. The windows and canvas groups may be left
// unset while the scene has none.
struct GachaWindowRefs {
    Ref<CameraShake> camera_shake;
    Ref<CanvasGroup> main_canvas;
    Ref<CanvasGroup> popup_canvas;
    Ref<Character_Sprites> character_sprites;
    Ref<GachaManager> gacha_manager;
    Ref<GameObject> soul_list_window;
    Ref<GameObject> status_window;
};

// Builds the gacha window: the show's stage (drawn at kShowUnit world units per show unit), the white
// overlay, the capsule and effect templates, and the result screen with its own canvas on the "Front"
// layer, above the battle and the main UI. The window starts inactive; activating it plays the show.
class GachaWindow {
public:
    // The show is laid out on a small stage; one of its units is this many world units (reference pixels).
    static constexpr float kShowUnit = 100;

    // `canvas` is the main canvas: the window's canvas takes its camera and scaling from it.
    static GachaAnimManager& build(Scene& scene, GameObject& canvas, const GachaWindowRefs& refs);
};
