#include "app/WindowedDemo.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Resources.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include <string>

namespace {
// Counts presses on its button and shows the count.
class DemoCounter : public Component {
public:
    Ref<Text> label;
    int presses = 0;
    void onPress() {
        ++presses;
        // Counted and logged before the label is looked at, so a press still registers when no
        // label is set.
        Log::info("demo: button pressed (" + std::to_string(presses) + ")");
        if (label) label->setText("押した回数 " + std::to_string(presses));
    }
};

// Makes a UI object under `parent`, placed and sized in canvas units. The reference returned is to
// an object the scene created, so callers only add components to it.
GameObject& uiObject(Scene& s, const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject& o = s.CreateObject(name, parent, true);
    o.transform().rect().anchoredPosition = pos;
    o.transform().rect().sizeDelta = size;
    return o;
}
} // namespace

// Either one is enough: a canvas without a camera counts, and so does a camera without a canvas.
bool WindowedDemo::sceneShowsSomething(Scene& scene) {
    return !scene.FindObjectsOfType<Camera>(true).empty() || !scene.FindObjectsOfType<Canvas>(true).empty();
}

void WindowedDemo::build(Scene& s) {
    s.BeginLoad();
    s.CreateObject("EventSystem").AddComponent<EventSystem>();

    // World: 19.2 units tall, so 100-pixels-a-unit sprites show at their size on a 1920-pixel screen.
    GameObject& camObj = s.CreateObject("Demo Camera");
    camObj.tag = "MainCamera";
    auto& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = 9.6f;
    cam.backgroundColor = Color::rgba8(24, 28, 48);
    camObj.transform().setPosition({0, 0, -10});

    if (auto bg = Resources::LoadSprite("stage/bg_0")) {
        GameObject& o = s.CreateObject("Background");
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = bg;
        // Below the monsters, which keep the default order, so the background is drawn behind
        // them.
        sr.sortingOrder = -10;
        o.transform().setLocalScale({4, 4, 1});
    }
    for (int i = 0; i < 5; ++i) {
        // Takes every seventh sprite: 0, 7, 14, 21 and 28. One that fails to load is skipped and
        // leaves a gap, because positions follow `i` and not the number made.
        auto sp = Resources::LoadSprite("monster/" + std::to_string(i * 7));
        if (!sp) continue;
        GameObject& o = s.CreateObject("Monster " + std::to_string(i));
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = sp;
        sr.flipX = i % 2 == 1;
        // Five places 1.8 apart, centred on x = 0: -3.6, -1.8, 0, 1.8, 3.6.
        o.transform().setPosition({-3.6f + 1.8f * float(i), 2.5f, 0});
        o.transform().setLocalScale({3, 3, 1});
        // Bobs between 2.5 and 3.1 without end. One way takes 0.6 s for the first and 1.0 s for
        // the last, so they drift out of step.
        Tweens::MoveY(o.transform(), 3.1f, 0.6f + 0.1f * float(i))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutQuad);
    }
    GameObject& sparkle = s.CreateObject("Sparkle");
    sparkle.transform().setPosition({0, -1, 0});
    auto& ps = sparkle.AddComponent<ParticleSystem>();
    ps.loop = true;
    ps.rateOverTime = 40;
    ps.startSpeed = {1, 3};
    ps.startSize = {0.1f, 0.3f};
    ps.startLifetime = {0.6f, 1.2f};
    ps.angle = 40;
    ps.startColor = Color::rgba8(255, 230, 140);
    ps.colorOverLifetime = Gradient::fade(Color::white(), Color{1, 1, 1, 0});
    ps.sprite = Resources::LoadSprite("effect/0");

    // UI: a 1080 × 1920 reference canvas.
    GameObject& canvasObj = s.CreateObject("Canvas", nullptr, true);
    auto& canvas = canvasObj.AddComponent<Canvas>();
    // Halfway between fitting the width and fitting the height, so neither alone sets the scale on
    // other screen shapes.
    canvas.matchWidthOrHeight = 0.5f;
    GameObject& title = uiObject(s, "Title", &canvasObj, {0, 700}, {1000, 160});
    auto& tt = title.AddComponent<Text>();
    tt.setText("Velmaris『Orvane』");
    tt.fontSize = 96;
    tt.alignment = TextAnchor::MiddleCenter;
    tt.outline = true;
    tt.outlineWidth = 4;
    tt.raycastTarget = false;

    // Kept at the centre: the click-once option clicks the middle of the window and has to land
    // here.
    GameObject& button = uiObject(s, "Button", &canvasObj, {0, 0}, {520, 160});
    auto& im = button.AddComponent<Image>();
    im.sprite = Resources::LoadSprite("ui/button_normal");
    im.type = Image::Type::Sliced;
    auto& b = button.AddComponent<Button>();
    GameObject& bl = uiObject(s, "Label", &button, {0, 0}, {0, 0});
    // Stretched over the button, so the zero size given above means no margin and not an empty
    // label.
    bl.transform().rect().setStretch();
    auto& blt = bl.AddComponent<Text>();
    blt.setText("タップ");
    blt.fontSize = 64;
    blt.alignment = TextAnchor::MiddleCenter;
    blt.setColor(Color::rgba8(40, 30, 20));
    // Lets the pointer through to the button's image beneath the text.
    blt.raycastTarget = false;

    GameObject& count = uiObject(s, "Count", &canvasObj, {0, -200}, {900, 100});
    auto& ct = count.AddComponent<Text>();
    // Matches a counter starting at 0; onPress rewrites the whole line.
    ct.setText("押した回数 0");
    ct.fontSize = 56;
    ct.alignment = TextAnchor::MiddleCenter;
    auto& counter = canvasObj.AddComponent<DemoCounter>();
    counter.label = &ct;
    b.onClick.AddListener(counter, &DemoCounter::onPress);
    s.EndLoad();
}
