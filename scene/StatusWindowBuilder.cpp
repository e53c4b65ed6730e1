/*
 * Assembles the status window inside p.popup and ties its parts to one StatusWindow component,
 * which keeps references to the texts, stars, picture and help panel built here. The limit-break
 * button calls its GenkaitoppaButton, while "?" opens the help panel and that panel's own button
 * goes to a CloseWindow. p.popup must be set before the call; the window, its animation and the
 * component are handed back through p.
 */
#include "scene/StatusWindowBuilder.h"
#include "game/GenkaitoppaButton.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "scene/MenuKit.h"
#include "scene/SceneKit.h"
#include "ui/CloseWindow.h"
#include "ui/StatusWindow.h"

void StatusWindowBuilder::build(SceneParts& p) {
    MenuKit::Frame f = MenuKit::window(*p.popup, "StatusWindow", "ステータス");
    GameObject& w = *f.window;
    auto& sw = w.AddComponent<StatusWindow>();
    const Vector2 top{0.5f, 1};

    Image& frame = SceneKit::image(w, "PictureFrame", "ui/panel", top, {-195, -120}, {330, 430});
    // With the pivot on the top edge, y -120 is where the frame starts, and it reaches down to
    // -550.
    frame.transform().rect().pivot = {0.5f, 1};
    frame.raycastTarget = false;
    // Centred in the frame: 300x400 inside 330x430 leaves a 15-unit border on each side.
    Image& stand = SceneKit::image(frame.gameObject(), "Stand", "", {0.5f, 0.5f}, {0, 0}, {300, 400},
                                   Image::Type::Simple);
    stand.preserveAspect = true;
    stand.raycastTarget = false;
    sw.stand = Ref<Image>(stand);

    sw.name = Ref<Text>(MenuKit::label(w, "Name", "", 44, top, {10, -165}, {370, 60}));
    // MenuKit::stars fills this array, and the loop below then hands the five objects to the
    // component.
    GameObject* stars[5];
    MenuKit::stars(w, top, {190, -235}, 56, stars);
    for (int i = 0; i < 5; ++i)
        sw.stars[i] = Ref<GameObject>(stars[i]);
    sw.lv = Ref<Text>(MenuKit::label(w, "Lv", "Lv 1", 42, top, {10, -305}, {250, 56}));
    Text& genkai = SceneKit::text(w, "Genkai", "+0", 44, SceneKit::gold(), top, {330, -305}, {120, 56});
    sw.genkai = Ref<Text>(genkai);

    Button& toppa = SceneKit::button(w, "GenkaiButton", "限界突破", top, {165, -410}, {330, 110}, 40);
    auto& toppaAction = toppa.gameObject().AddComponent<GenkaitoppaButton>();
    toppaAction.button = Ref<Button>(toppa);
    toppa.onClick.AddListener(toppaAction, &GenkaitoppaButton::onButtonStatus);
    sw.genkai_button = Ref<GenkaitoppaButton>(toppaAction);
    Image& gem =
        SceneKit::image(w, "CostIcon", "ui/diamond_icon", top, {60, -500}, {44, 44}, Image::Type::Simple);
    gem.raycastTarget = false;
    // The price is fixed text here and again in the help panel's body, so a new price means
    // editing both.
    MenuKit::label(w, "Cost", "×10 で限界突破", 32, top, {90, -500}, {300, 44});

    // Minus half of 740, the width given to the value lines below.
    const float x0 = -370;
    sw.mhp = Ref<Text>(MenuKit::label(w, "MHP", "", 40, top, {x0, -600}, {740, 56}));
    sw.atk = Ref<Text>(MenuKit::label(w, "ATK", "", 40, top, {x0, -665}, {740, 56}));
    sw.def = Ref<Text>(MenuKit::label(w, "DEF", "", 40, top, {x0, -730}, {740, 56}));
    sw.spd = Ref<Text>(MenuKit::label(w, "SPD", "", 40, top, {x0, -795}, {740, 56}));

    Text& skillHead = SceneKit::text(w, "SkillHeading", "スキル", 36, SceneKit::gold(), top, {x0, -885},
                                     {300, 50}, TextAnchor::MiddleLeft);
    // A left-middle pivot makes x0 the heading's left edge rather than its centre.
    skillHead.transform().rect().pivot = {0, 0.5f};
    sw.active = Ref<Text>(MenuKit::label(w, "Active", "", 34, top, {x0 + 20, -945}, {720, 50}));
    Text& passiveHead = SceneKit::text(w, "PassiveHeading", "パッシブスキル", 36, SceneKit::gold(), top,
                                       {x0, -1035}, {400, 50}, TextAnchor::MiddleLeft);
    passiveHead.transform().rect().pivot = {0, 0.5f};
    sw.passive = Ref<Text>(MenuKit::label(w, "Passive", "", 34, top, {x0 + 20, -1095}, {720, 50}));

    // What a limit break does, behind a "?" by the button; hidden each time the window opens.
    Button& help = SceneKit::button(w, "GenkaiHelp", "?", top, {352, -410}, {64, 110}, 44);
    Image& panel = SceneKit::image(w, "GenkaiWindow", "ui/window", {0.5f, 0}, {0, 40}, {740, 330});
    // The pivot is on the bottom edge, so the panel spans 40 to 370 units above the window's
    // bottom.
    panel.transform().rect().pivot = {0.5f, 0};
    SceneKit::text(panel.gameObject(), "Body",
                   "限界突破：ダイヤ10個で\nATK・DEF・MHPが1%ずつ上がり、\nパッシブスキルも強くなります。",
                   32, SceneKit::cream(), {0.5f, 1}, {0, -110}, {680, 160});
    Button& ok = SceneKit::button(panel.gameObject(), "Close", "閉じる", {0.5f, 0}, {0, 70}, {240, 90}, 36);
    auto& closer = ok.gameObject().AddComponent<CloseWindow>();
    // Points at the help panel, not at w, so this button leaves the status window itself alone.
    closer.window = Ref<GameObject>(panel.gameObject());
    ok.onClick.AddListener(closer, &CloseWindow::OnButton);
    // The listener outlives this call, so it captures the object's pointer by value; the panel
    // must live as long as the help button can be pressed.
    GameObject* panelObj = &panel.gameObject();
    help.onClick.AddListener(help, [panelObj] { panelObj->SetActive(true); });
    sw.genkai_window = Ref<GameObject>(panel.gameObject());
    panel.gameObject().SetActive(false);

    p.statusWindow = &w;
    p.statusWindowAnim = f.anim;
    p.status = &sw;
}
