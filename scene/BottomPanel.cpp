/*
 * Builds the controls at the foot of the screen and connects their clicks to the components that
 * answer them. The skill button, its gauge and its glow are tied to one SkillButton, which also
 * holds the cut-in, an animated object that lives in the world and not on the canvas. Below the
 * panel come the strip kept for the banner and the menu bar, whose two buttons call the
 * GameManager. The canvas must already be in SceneParts, and the panel, auto button, strip and
 * menu bar are left there in turn.
 */
#include "scene/BottomPanel.h"
#include "battle/AutoButton.h"
#include "battle/EffectManager.h"
#include "battle/SkillButton.h"
#include "battle/cutin.h"
#include "data/Character_Sprites.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "scene/SceneKit.h"
#include "scene/ShapeLayout.h"
#include "screen/RatioFooter.h"
#include "screen/RatioMenuFooter.h"
#include "screen/iOSSafeAreaFooter.h"

void BottomPanel::build(SceneParts& p) {
    Scene& scene = *p.scene;
    GameObject& canvasObj = *p.canvasObj;
    GameObject& world = *p.world;
    EffectManager& fx = *p.fx;
    Character_Sprites& charaSprites = *p.charaSprites;
    // Bottom panel: skill and auto buttons.
    Image& panel = SceneKit::image(canvasObj, "BottomPanel", "ui/panel", {0.5f, 0}, {0, 0}, {1600, 620});
    panel.transform().rect().pivot = {0.5f, 0};
    // Taps on the bare panel stop here and do not reach what lies behind it.
    panel.raycastTarget = true;

    Button& skill = SceneKit::button(panel.gameObject(), "SkillButton", "スキル", {0.5f, 1}, {-100, -150},
                                     {340, 150}, 48);
    Image& skillGauge =
        SceneKit::bar(panel.gameObject(), "SkillGauge", "ui/gauge_frame", "ui/skill_gauge_fill", {0.5f, 1},
                      {-100, -245}, {320, 26}, Color::rgba8(255, 200, 80));
    auto& skillButton = skill.gameObject().AddComponent<SkillButton>();
    skillButton.slider = Ref<Image>(skillGauge);
    // The glow is 60 units larger than the button both ways, so 30 show around each side. It takes
    // no taps, or that overhang would count as a target too.
    Image& glow = SceneKit::image(skill.gameObject(), "Glow", "ui/skill_glow", {0.5f, 0.5f}, {0, 0},
                                  {400, 210}, Image::Type::Simple);
    glow.raycastTarget = false;
    // First among the siblings, so it draws beneath the button's label.
    glow.gameObject().SetAsFirstSibling();
    SceneKit::image(glow.gameObject(), "Ray", "ui/skill_glow", {0.5f, 0.5f}, {0, 0}, {420, 220},
                    Image::Type::Simple)
        .raycastTarget = false;
    // The ray is a child of the glow, so this single reference covers both.
    skillButton.effect = Ref<GameObject>(glow.gameObject());
    skill.onClick.AddListener(skillButton, &SkillButton::onButton);

    // The image starts with the same picture as off_button, so the button looks off from the first
    // frame.
    Image& autoImg = SceneKit::image(panel.gameObject(), "AutoButton", "ui/auto_off", {0.5f, 1}, {230, -130},
                                     {220, 110}, Image::Type::Simple);
    Button& autoBtn = autoImg.gameObject().AddComponent<Button>();
    auto& autoButton = autoImg.gameObject().AddComponent<AutoButton>();
    autoButton.off_button = SceneKit::sprite("ui/auto_off");
    autoButton.on_button = SceneKit::sprite("ui/auto_on");
    autoBtn.onClick.AddListener(autoButton, &AutoButton::OnButton);

    // The skill cut-in: the hero's face slides in over a frame, then the skill lands.
    {
        auto& cutObj = scene.CreateObject("Cutin", &world);
        cutObj.transform().setLocalPosition({0, 300, -5});
        auto& frameSr = cutObj.AddComponent<SpriteRenderer>();
        frameSr.sprite = SceneKit::sprite("effect/cutin_frame", 0.25f);
        frameSr.setSortingLayerName("Front");
        // The face has no picture yet; the cut-in is given the character catalogue and this
        // renderer for that. As a child of the frame it is squashed and stretched along with it.
        auto& face = SceneKit::worldSprite(scene, &cutObj, "Face", nullptr, {0, 0, 0}, 5, "Front");
        face.transform().setLocalScale({2.5f, 2.5f, 1});
        auto& c = cutObj.AddComponent<cutin>();
        c.effect_manager = Ref<EffectManager>(fx);
        c.chara_sprite = Ref<Character_Sprites>(charaSprites);
        c.face = Ref<SpriteRenderer>(face);
        auto ac = std::make_shared<AnimatorController>();
        auto clip = std::make_shared<AnimationClip>("cutin");
        // The frame opens from zero height in 0.1 s, stays full until 0.9 s and closes at 1.0 s.
        // The events follow those keys: the face starts once the frame is open, and the end is
        // reported when it has closed. Changing a key means moving its event.
        clip->addCurve("", AnimProperty::ScaleY, {{0, 0}, {0.1f, 1}, {0.9f, 1}, {1.0f, 0}});
        clip->addEvent(0.1f, "faceAnim").addEvent(1.0f, "endEffect");
        ac->addState("cutin", clip);
        auto& anim = cutObj.AddComponent<Animator>();
        anim.controller = ac;
        // The names must match the clip's events letter for letter, since they are the only link
        // between the two.
        anim.bindEvent("faceAnim", c, &cutin::faceAnim);
        anim.bindEvent("endEffect", c, &cutin::endEffect);
        skillButton.cutin = Ref<GameObject>(cutObj);
    }
    // The banner's strip at the very bottom: as high as the banner needs on this screen.
    GameObject& banner = SceneKit::ui(canvasObj, "BannerArea", {0.5f, 0}, {0, 0},
                                      {0, ShapeLayout::kFooterHeight.s9_16}, {0.5f, 0});
    // Anchored to both lower corners with a width of 0, the strip is as wide as the canvas on
    // every shape. The 9:16 height it starts with is replaced by the per-shape rates given below.
    banner.transform().rect().anchorMin = {0, 0};
    banner.transform().rect().anchorMax = {1, 0};
    banner.AddComponent<iOSSafeAreaFooter>();
    setRates(banner.AddComponent<AspectFooter>(), ShapeLayout::kFooterHeight);

    // The menu bar stands on the banner's strip; it rises when the banner is at its largest.
    GameObject& menuBar = SceneKit::ui(canvasObj, "MenuBar", {0.5f, 0}, {0, ShapeLayout::kMenuBarY},
                                       {0, ShapeLayout::kMenuBarHeight}, {0.5f, 0});
    // Stretched across the canvas like the banner's strip; its height is fixed, and only its rise
    // depends on the shape.
    menuBar.transform().rect().anchorMin = {0, 0};
    menuBar.transform().rect().anchorMax = {1, 0};
    setRates(menuBar.AddComponent<AspectMenuFooter>(), ShapeLayout::kMenuBarRise);
    GameManager& gm = *p.gm;
    // The two buttons cover -340 to -20 and 20 to 340, 680 units in all, which fits even the 823
    // of a 9:21 canvas.
    Button& share =
        SceneKit::button(menuBar, "ShareButton", "シェア", {0.5f, 0.5f}, {-180, 0}, {320, 84}, 36);
    share.onClick.AddListener(gm, &GameManager::Share);
    // The smaller type keeps the label on one line: ten full-width characters take about 270 units
    // at size 27, but 360 at size 36, more than the button's 320.
    Button& privacy = SceneKit::button(menuBar, "PrivacyPolicyButton", "プライバシーポリシー", {0.5f, 0.5f},
                                       {180, 0}, {320, 84}, 27);
    privacy.onClick.AddListener(gm, &GameManager::openPrivacyPolicy);

    p.panel = &panel;
    p.autoButton = &autoButton;
    p.bannerArea = &banner;
    p.menuBar = &menuBar;
}
