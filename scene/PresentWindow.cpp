/*
 * Assembles the welcome-back window out of SceneKit pieces, then passes the window and its count
 * to the game state. One OK button serves every way of closing set up here: a press, the close key
 * and the countdown all go through it.
 */
#include "scene/PresentWindow.h"
#include "game/GameManager.h"
#include "platform/ui/Button.h"
#include "scene/SceneKit.h"
#include "ui/ClosableWindow.h"

GameObject& PresentWindow::build(GameObject& canvas, GameManager& gm) {
    const Vector2 size{800, 560};
    GameObject& w = SceneKit::window(canvas, "PresentWindow", "おかえりなさい", {0, 100}, size);
    SceneKit::text(w, "Body", "留守の間にダイヤが届きました", 34, SceneKit::cream(), {0.5f, 1}, {0, -140},
                   {size.x - 80, 60});
    Image& icon = SceneKit::image(w, "Diamond", "ui/diamond_icon", {0.5f, 0.5f}, {-120, 10}, {96, 96},
                                  Image::Type::Simple);
    icon.raycastTarget = false;
    Text& count = SceneKit::text(w, "Count", "×　0", 60, SceneKit::gold(), {0.5f, 0.5f}, {60, 10}, {300, 100},
                                 TextAnchor::MiddleLeft);

    Button& ok = SceneKit::button(w, "Close", "OK", {0.5f, 0}, {0, 110}, {280, 110}, 44);
    Ref<GameObject> self(w);
    // The handler is registered with the window as its owner and tests the reference before use,
    // so a press does nothing once that reference is empty.
    ok.onClick.AddListener(w, [self] {
        if (self) self->SetActive(false);
    });
    w.AddComponent<ClosableWindow>().close_button = Ref<Button>(ok);
    SceneKit::autoCountdown(w, ok, 30, {0, 36}, {300, 44});

    w.SetActive(false);
    gm.present_window = Ref<GameObject>(w);
    gm.present_num_text = Ref<Text>(count);
    return w;
}
