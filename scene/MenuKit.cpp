/*
 * Builds the window frame and the controls that the menu windows are put together from. Each
 * helper creates its objects under the given parent, wires the parts to one another and returns
 * what the caller still has to connect, such as listeners or value texts. Nothing is kept here
 * between calls, so the scene objects hold all the state.
 */
#include "scene/MenuKit.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "scene/SceneKit.h"
#include "ui/windowAnimation.h"

MenuKit::Frame MenuKit::window(GameObject& parent, const std::string& name, const std::string& title) {
    // Not modal in the window layer's sense: the layer's sheet would cover the menu bar too. The window's
    // own sheet dims and blocks the whole screen but the menu bar, so the tabs still switch windows.
    GameObject& w = SceneKit::window(parent, name, title, {kParkedX, kWindowY}, kWindowSize, false);
    // -960 is the bottom edge of the 1920-unit canvas seen from its middle; taking off kWindowY
    // turns that into the window's own coordinates. A bar top at 300 would give -960 + 300 - 8 =
    // -668.
    const float bottom = -960 + kMenuBarTop - kWindowY; // the menu bar's top, from the window's middle
    const float top = 3000;
    // The centre and height make the sheet run exactly from `bottom` to `top`. It is a child and
    // slides with the window, hence the great width: with the window still at x = 1500 it already
    // reaches left to -1500, past the edge of a 1440-unit screen at -720.
    GameObject& blocker =
        SceneKit::ui(w, "Blocker", {0.5f, 0.5f}, {0, (top + bottom) / 2}, {6000, top - bottom});
    blocker.AddComponent<Image>().setColor({0.02f, 0.02f, 0.08f, 0.35f});
    // Siblings draw in order, so first place puts the sheet behind the title and controls; in last
    // place it would cover those made before it and take their touches.
    blocker.SetAsFirstSibling();
    auto& anim = w.AddComponent<windowAnimation>();
    Image& closeImg =
        SceneKit::image(w, "Close", "ui/close_button", {1, 1}, {-16, -16}, {96, 96}, Image::Type::Simple);
    // With the pivot in its own top right corner, the offset of -16 is the gap between the
    // button's corner and the window's.
    closeImg.transform().rect().pivot = {1, 1};
    Button& close = closeImg.gameObject().AddComponent<Button>();
    close.onClick.AddListener(anim, &windowAnimation::closeWindow);
    SceneKit::closableBy(w, close);
    w.SetActive(false);
    return {&w, &anim, &close};
}

Text& MenuKit::label(GameObject& parent, const std::string& name, const std::string& s, int size,
                     Vector2 anchor, Vector2 pos, Vector2 box) {
    Text& t =
        SceneKit::text(parent, name, s, size, SceneKit::cream(), anchor, pos, box, TextAnchor::MiddleLeft);
    // The pivot on the left edge makes `pos` the point where the text starts, not the middle of
    // its box.
    t.transform().rect().pivot = {0, 0.5f};
    return t;
}

Toggle& MenuKit::toggle(GameObject& parent, const std::string& name, const std::string& caption, Vector2 pos,
                        float width) {
    GameObject& row = SceneKit::ui(parent, name, {0.5f, 1}, pos, {width, 90});
    // At a width of 740 the caption runs from 10 to 550 and the switch from 570 to 730, so they
    // stay 20 units apart.
    label(row, "Label", caption, 36, {0, 0.5f}, {10, 0}, {width - 200, 80});
    Image& back =
        SceneKit::image(row, "Switch", "ui/toggle_off", {1, 0.5f}, {-90, 0}, {160, 80}, Image::Type::Simple);
    Image& on = SceneKit::image(back.gameObject(), "On", "ui/toggle_on", {0.5f, 0.5f}, {0, 0}, {160, 80},
                                Image::Type::Simple);
    on.raycastTarget = false;
    // The Toggle sits on the "Switch" picture, not on the row, so components a caller adds through
    // the returned toggle's object land there too.
    Toggle& t = back.gameObject().AddComponent<Toggle>();
    t.graphic = Ref<Graphic>(on);
    return t;
}

Slider& MenuKit::slider(GameObject& parent, const std::string& name, Vector2 pos, float width, Text*& value) {
    GameObject& box = SceneKit::ui(parent, name, {0.5f, 1}, pos, {width, 130});
    value = &label(box, "Value", "", 36, {0, 1}, {10, -25}, {width - 20, 50});
    // The track is 60 units shorter than the box, the width of the knob, so a knob centred on
    // either end still stays inside the box.
    Image& track = SceneKit::image(box, "Track", "ui/slider_track", {0.5f, 0}, {0, 35}, {width - 60, 30});
    GameObject& fillArea = SceneKit::fill(track.gameObject(), "Fill Area", 4);
    Image& fill = SceneKit::image(fillArea, "Fill", "ui/slider_fill", {0, 0}, {0, 0}, {0, 0});
    fill.transform().rect().setStretch();
    fill.raycastTarget = false;
    GameObject& handleArea = SceneKit::fill(track.gameObject(), "Handle Slide Area");
    Image& knob = SceneKit::image(handleArea, "Handle", "ui/slider_knob", {0, 0.5f}, {0, 0}, {60, 60},
                                  Image::Type::Simple);
    Slider& s = track.gameObject().AddComponent<Slider>();
    s.minValue = 0;
    s.maxValue = 100;
    s.wholeNumbers = true;
    s.fillRect = Ref<GameObject>(fill.gameObject());
    s.handleRect = Ref<GameObject>(knob.gameObject());
    return s;
}

void MenuKit::stars(GameObject& parent, Vector2 anchor, Vector2 pos, float size, GameObject* (&out)[5],
                    bool slots) {
    GameObject& row = SceneKit::ui(parent, "Stars", anchor, pos, {size * 5, size});
    for (int i = 0; i < 5; ++i) {
        // The offsets run from -2 to 2 sizes: for a size of 40 they are -80, -40, 0, 40 and 80.
        const Vector2 at{size * (static_cast<float>(i) - 2), 0};
        // The empty star is made before the lit one at the same place, so it lies beneath and
        // shows once the lit one is hidden.
        if (slots)
            SceneKit::image(row, "Slot" + std::to_string(i), "ui/star_small_empty", {0.5f, 0.5f}, at,
                            {size, size}, Image::Type::Simple)
                .raycastTarget = false;
        Image& lit = SceneKit::image(row, "Star" + std::to_string(i), "ui/star_small", {0.5f, 0.5f}, at,
                                     {size, size}, Image::Type::Simple);
        lit.raycastTarget = false;
        out[i] = &lit.gameObject();
    }
}
