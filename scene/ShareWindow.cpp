/*
 * Builds the share sheet in two parts, an active holder carrying the ShareSheet component and a
 * hidden window under it. The buttons call the component, and the component gets references to the
 * window, picture and texts it works with.
 */
#include "scene/ShareWindow.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "scene/SceneKit.h"
#include "services/ShareSheet.h"

GameObject& ShareWindow::build(GameObject& canvas) {
    // The sheet's component stays awake on a holder without a picture of its own, so it hears every share.
    GameObject& holder = SceneKit::ui(canvas, "ShareSheet", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The component has to exist before the window is laid out, because the picture's size is read
    // from its picture_box and two buttons call its methods.
    auto& sheet = holder.AddComponent<ShareSheet>();

    GameObject& w = SceneKit::window(holder, "ShareWindow", "シェア", {0, 40}, {760, 1240});
    Image& picture = SceneKit::image(w, "Picture", "ui/panel", {0.5f, 1}, {0, -110}, sheet.picture_box,
                                     Image::Type::Simple);
    picture.transform().rect().pivot = {0.5f, 1};
    picture.raycastTarget = false;
    Text& text = SceneKit::text(w, "Text", "", 18, SceneKit::cream(), {0.5f, 0}, {0, 400}, {700, 210},
                                TextAnchor::UpperLeft);
    text.transform().rect().pivot = {0.5f, 0.5f};
    Text& place = SceneKit::text(w, "Place", "", 20, SceneKit::gold(), {0.5f, 0}, {0, 280}, {700, 40});
    Button& copy = SceneKit::button(w, "CopyAgain", "もう一度コピー", {0.5f, 0}, {-180, 190}, {320, 96}, 32);
    Button& folder =
        SceneKit::button(w, "OpenFolder", "フォルダを開く", {0.5f, 0}, {180, 190}, {320, 96}, 32);
    Button& close = SceneKit::button(w, "Close", "閉じる", {0.5f, 0}, {0, 70}, {280, 90}, 36);
    copy.onClick.AddListener(sheet, &ShareSheet::copyAgain);
    folder.onClick.AddListener(sheet, &ShareSheet::openFolder);
    SceneKit::closesOnClick(close, w);
    SceneKit::closableBy(w, close);
    // Only the window is hidden. Hiding the holder instead would put the component to sleep too.
    w.SetActive(false);

    // The two texts were made empty; these references are how the sheet reaches them.
    sheet.window = Ref<GameObject>(w);
    sheet.picture = Ref<Image>(picture);
    sheet.text = Ref<Text>(text);
    sheet.place = Ref<Text>(place);
    return w;
}
