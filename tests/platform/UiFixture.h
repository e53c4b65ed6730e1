#pragma once
// A headless engine with an event system and one overlay canvas whose units are screen pixels
// (1080 × 1920 reference on a 1080 × 1920 screen), so positions in tests read as pixels from the centre.
#include "platform/core/Screen.h"
#include "platform/render/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "tests/platform/HeadlessEngine.h"

class UiFixture {
public:
    explicit UiFixture(int width = 1080, int height = 1920) : h(1, width, height) {
        h.scene().CreateObject("EventSystem").AddComponent<EventSystem>();
        canvasObject = &h.scene().CreateObject("Canvas", nullptr, true);
        canvas = &canvasObject->AddComponent<Canvas>();
    }

    // A UI object with an image, centred at `pos` (pixels from the canvas centre).
    GameObject& box(const char* name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
        GameObject& o = h.scene().CreateObject(name, parent ? parent : canvasObject, true);
        o.transform().rect().anchoredPosition = pos;
        o.transform().rect().sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }
    // Screen point of a canvas position (the canvas centre is the screen centre).
    Vector2 screen(Vector2 canvasPos) const {
        return {Screen::width() / 2.0f + canvasPos.x, Screen::height() / 2.0f + canvasPos.y};
    }
    // A finger down and up, and the two frames the event system needs to see both.
    void tap(Vector2 canvasPos) {
        h.backend().tap(screen(canvasPos));
        h.frames(2);
    }
    void drag(Vector2 from, Vector2 to, int steps = 6) {
        h.backend().fingerDown(0, screen(from));
        h.frames(1);
        for (int i = 1; i <= steps; ++i) {
            h.backend().fingerMove(0, screen(Vector2::Lerp(from, to, float(i) / steps)));
            h.frames(1);
        }
        h.backend().fingerUp(0, screen(to));
        h.frames(1);
    }

    HeadlessEngine h;
    GameObject* canvasObject;
    Canvas* canvas;
};
