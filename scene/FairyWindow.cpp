#include "scene/FairyWindow.h"
#include "audio/Audio_Manager.h"
#include "battle/FairyManager.h"
#include "game/GameManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Button.h"
#include "scene/SceneKit.h"
#include "scene/SceneParts.h"
#include "scene/ShapeLayout.h"
#include "screen/RatioScale.h"
#include "services/admob.h"
#include "ui/WindowLayer.h"
#include "ui/windowAnimation.h"

namespace {
std::shared_ptr<AnimatorController> fairyAnimator() {
    auto ac = std::make_shared<AnimatorController>();
    const float ppu = 1.0f / 4; // four canvas units to a pixel, as the battle's figures
    auto fly = SceneKit::frames("effect/fairy", ppu);
    ac->addState("normal", SceneKit::spriteLoop("normal", fly, SceneKit::sheetFps("effect/fairy")));
    auto fall = SceneKit::frames("effect/fairy_down", ppu);
    auto down = std::make_shared<AnimationClip>("down", false);
    std::vector<AnimationClip::SpriteKey> keys;
    const float fps = SceneKit::sheetFps("effect/fairy_down");
    for (size_t i = 0; i < fall.size(); ++i)
        keys.push_back({static_cast<float>(i) / fps, fall[i]});
    if (!keys.empty()) down->addSprites("", keys);
    down->addEvent(0, "twinkle"); // her sound as she drops the gift
    ac->addState("down", down);
    ac->addTransition("Any", "normal", "NORMAL");
    ac->addTransition("Any", "down", "DOWN");
    return ac;
}
} // namespace

void FairyWindow::build(SceneParts& p) {
    Scene& scene = *p.scene;
    // Her own canvas: a camera canvas sorted in front of every battle sprite.
    auto& canvasObj = scene.CreateObject("FairyCanvas", nullptr, true);
    canvasObj.layer = 5;
    auto& canvas = canvasObj.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas.worldCamera = Ref<Camera>(*p.cam);
    canvas.planeDistance = 100;
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = 1;
    // Above every battle sprite and the skill cut-in, below the window canvas.
    canvas.sortingLayerName = "Front";
    canvas.sortingOrder = WindowLayer::kSortingOrder - 5;

    // The manager's rectangle spans the battle field's sky; she flies 160 below its middle.
    // Scaled with the battle field's HUD, so on every shape she flies at the same height over the field,
    // below the fighters' bars.
    GameObject& field = SceneKit::fill(canvasObj, "FairyField");
    setRates(field.AddComponent<RatioScale>(), ShapeLayout::kFieldHudScale);
    GameObject& managerObj = SceneKit::ui(field, "FairyManager", {0.5f, 0.5f}, {0, 560}, {1080, 400});
    GameObject& fairyObj = SceneKit::ui(managerObj, "Fairy", {0.5f, 0.5f}, {-400, -160}, {192, 192});
    Image& look = fairyObj.AddComponent<Image>();
    if (auto first = SceneKit::frames("effect/fairy", 0.25f); !first.empty()) look.sprite = first.front();
    look.raycastTarget = true;
    Button& button = fairyObj.AddComponent<Button>();
    auto& anim = fairyObj.AddComponent<Animator>();
    anim.controller = fairyAnimator();
    anim.bindEvent("twinkle", [] {
        if (auto* am = Audio_Manager::Instance()) am->playSE(13);
    });
    Image& box = SceneKit::image(fairyObj, "box", "effect/fairy_box", {0.5f, 0.5f}, {0, -70}, {80, 80},
                                 Image::Type::Simple);
    box.raycastTarget = false;

    // The offer: "× 12" diamonds for a video.
    // It stands among the battle's windows (modal: a tap beside it reaches nothing below).
    GameObject& w = SceneKit::window(*p.canvasObj, "FairyWindow", "妖精のおくりもの", {0, 100}, {800, 620});
    SceneKit::text(w, "Body", "動画を見るとダイヤがもらえます", 34, SceneKit::cream(), {0.5f, 1}, {0, -140},
                   {720, 60});
    Image& icon = SceneKit::image(w, "Diamond", "ui/diamond_icon", {0.5f, 0.5f}, {-120, 20}, {96, 96},
                                  Image::Type::Simple);
    icon.raycastTarget = false;
    Text& count = SceneKit::text(w, "Count", "× 10", 60, SceneKit::gold(), {0.5f, 0.5f}, {60, 20}, {300, 100},
                                 TextAnchor::MiddleLeft);
    Button& watch = SceneKit::button(w, "Watch", "動画を見る", {0.5f, 0}, {0, 120}, {400, 120}, 44);
    Button& close = SceneKit::button(w, "Close", "×", {1, 1}, {-50, -50}, {90, 90}, 48);
    SceneKit::closableBy(w, close);
    w.AddComponent<windowAnimation>();
    w.SetActive(false);

    auto& fairy = managerObj.AddComponent<FairyManager>();
    fairy.diamond = p.prefabs.diamond;
    fairy.FairyWindow = Ref<GameObject>(w);
    fairy.fw_diamond_num_text = Ref<Text>(count);
    button.onClick.AddListener(fairy, &FairyManager::onButton);
    watch.onClick.AddListener(fairy, &FairyManager::watchVideo);
    close.onClick.AddListener(fairy, &FairyManager::closeOffer);
    p.fairy = &fairy;
}
