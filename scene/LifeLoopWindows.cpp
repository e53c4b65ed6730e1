#include "scene/LifeLoopWindows.h"
#include "battle/CharaController.h"
#include "gacha/GachaManager.h"
#include "game/GameManager.h"
#include "game/KyouseiTenseiButton.h"
#include "game/TenseiButton.h"
#include "platform/render/Graphic.h"
#include "platform/ui/Button.h"
#include "scene/SceneKit.h"

void LifeLoopWindows::buildDeathWindows(SceneParts& p) {
    GameObject& canvasObj = *p.canvasObj;
    CharaController& hero = *p.hero;
    // Windows: the tutorial and the reincarnation window (its button is the next life's). The tutorial only
    // informs: touches around it still reach the battle.
    // It stands low on the field, above the bottom panel and below the fight, and is see-through to
    // touches: a tap on it attacks like any tap on the field.
    GameObject& tutorial =
        SceneKit::window(canvasObj, "TutorialWindow", "はじめに", {0, -234}, {780, 212}, false);
    SceneKit::text(tutorial, "Body", "画面をタップすると勇者が攻撃！\n勇者が倒れたら転生して強くなろう。", 36,
                   SceneKit::cream(), {0.5f, 0.5f}, {0, -36}, {700, 100});
    std::vector<Graphic*> parts;
    tutorial.GetComponentsInChildren<Graphic>(parts, true);
    for (Graphic* g : parts)
        g->raycastTarget = false;
    GameObject& tensei = SceneKit::window(canvasObj, "TenseiWindow", "転生", {0, 120}, {780, 620});
    SceneKit::text(tensei, "Body", "勇者は力尽きた…\n新たな命に生まれ変わり、\n魂となった仲間と共に戦おう。",
                   38, SceneKit::cream(), {0.5f, 0.5f}, {0, 60}, {700, 260});
    Button& tenseiButton =
        SceneKit::button(tensei, "TenseiButton", "転生する", {0.5f, 0}, {0, 150}, {420, 130}, 48);
    SceneKit::autoCountdown(tensei, tenseiButton, 32, {0, 60}, {300, 50});
    tensei.SetActive(false);
    hero.tensei_window = Ref<GameObject>(tensei);
    hero.tutorial_window = Ref<GameObject>(tutorial);
    p.tutorial = &tutorial;
    p.tensei = &tensei;
    p.tenseiButton = &tenseiButton;
}

void LifeLoopWindows::buildReincarnation(SceneParts& p) {
    Button& tenseiButton = *p.tenseiButton;
    GachaManager& gacha = *p.gacha;
    GameObject& tensei = *p.tensei;
    Image& panel = *p.panel;
    GameObject& canvasObj = *p.canvasObj;
    GameManager& gm = *p.gm;
    // The reincarnation window's button starts the next life; the same draw serves the forced one.
    auto& tenseiAction = tenseiButton.gameObject().AddComponent<TenseiButton>();
    tenseiAction.GachaManager = Ref<GachaManager>(gacha);
    tenseiButton.onClick.AddListener(tenseiAction, &TenseiButton::OnButton);
    SceneKit::closesOnClick(tenseiButton, tensei); // opened again, with a fresh countdown, at the next death

    // Forced reincarnation: a button in the bottom panel and its confirmation.
    // It stands under the auto button, so the menu bar and the banner strip fit below on every shape. Its
    // price stands on it, so a press that cannot be paid says why nothing happens.
    Button& forced = SceneKit::button(panel.gameObject(), "KyouseiTensei", "強制転生", {0.5f, 1}, {230, -270},
                                      {300, 96}, 34);
    if (GameObject* label = forced.gameObject().Find("Label"))
        label->transform().rect().anchoredPosition = {0, 14};
    Image& costIcon = SceneKit::image(forced.gameObject(), "CostIcon", "ui/diamond_icon", {0.5f, 0.5f},
                                      {-32, -24}, {28, 28}, Image::Type::Simple);
    costIcon.raycastTarget = false;
    SceneKit::text(forced.gameObject(), "Cost", "×" + std::to_string(KyouseiTenseiButton::kCost), 26,
                   SceneKit::gold(), {0.5f, 0.5f}, {14, -24}, {70, 34}, TextAnchor::MiddleLeft);
    auto& forcedTensei = forced.gameObject().AddComponent<TenseiButton>();
    forcedTensei.GachaManager = Ref<GachaManager>(gacha);
    auto& kyousei = forced.gameObject().AddComponent<KyouseiTenseiButton>();
    forced.onClick.AddListener(kyousei, &KyouseiTenseiButton::onButton);
    GameObject& confirm =
        SceneKit::window(canvasObj, "KyouseiTenseiWindow", "強制転生", {0, 100}, {760, 560});
    SceneKit::text(confirm, "Body", "ダイヤを10個使って\n今すぐ転生しますか？", 40, SceneKit::cream(),
                   {0.5f, 0.5f}, {0, 50}, {680, 200});
    Button& yes = SceneKit::button(confirm, "Yes", "はい", {0.5f, 0}, {-180, 110}, {300, 120}, 44);
    Button& no = SceneKit::button(confirm, "No", "いいえ", {0.5f, 0}, {180, 110}, {300, 120}, 44);
    SceneKit::closesOnClick(yes, confirm);
    yes.onClick.AddListener(kyousei, &KyouseiTenseiButton::onCheckButton);
    SceneKit::closesOnClick(no, confirm);
    SceneKit::closableBy(confirm, no);
    confirm.SetActive(false);
    kyousei.window = Ref<GameObject>(confirm);

    // The reincarnation bonus: how many diamonds fly in.
    GameObject& bonus =
        SceneKit::window(canvasObj, "TenseiBonusWindow", "転生ボーナス", {0, 100}, {760, 480});
    Image& bonusIcon = SceneKit::image(bonus, "Diamond", "ui/diamond_icon", {0.5f, 0.5f}, {-120, 40},
                                       {96, 96}, Image::Type::Simple);
    bonusIcon.raycastTarget = false;
    Text& bonusText = SceneKit::text(bonus, "Count", "×　0", 60, SceneKit::gold(), {0.5f, 0.5f}, {60, 40},
                                     {300, 100}, TextAnchor::MiddleLeft);
    Button& bonusOk = SceneKit::button(bonus, "Close", "OK", {0.5f, 0}, {0, 100}, {280, 110}, 44);
    SceneKit::closesOnClick(bonusOk, bonus);
    SceneKit::closableBy(bonus, bonusOk);
    SceneKit::autoCountdown(bonus, bonusOk, 30, {0, 30}, {300, 44});
    bonus.SetActive(false);
    gm.TenseiBonusWindow = Ref<GameObject>(bonus);
    gm.tensei_bonus_diamond = Ref<Text>(bonusText);
    p.tenseiAction = &tenseiAction;
    p.forcedTensei = &forcedTensei;
    p.forcedButton = &forced;
    p.forcedConfirm = &yes;
}
