/*
 * Puts the battle's screen layer together and hands its pieces to the fighters and the
 * GameManager, which drive them afterwards through the references set here. Sprites that belong to
 * the battle field go under the world object, while gauges and hit-point bars go on a scaled layer
 * of the canvas, so both can be placed with the same world coordinates. The helpers build one
 * roulette or one hit-point bar, and build() calls them once for the hero and once for the
 * monster. It needs the world, camera, fighters and catalogues ready in SceneParts, and leaves the
 * canvas there for the builders that hang their own UI on it.
 */
#include "scene/BattleHud.h"
#include "battle/BattleGacha.h"
#include "battle/CharaController.h"
#include "battle/DamageText.h"
#include "battle/MonsterController.h"
#include "data/Character_Sprites.h"
#include "data/IconSprites.h"
#include "data/Stage_Sprites.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/BattleLayout.h"
#include "scene/BattlePrefabs.h"
#include "scene/SceneKit.h"
#include "scene/ShapeLayout.h"
#include "screen/RatioPositionUI.h"
#include "screen/RatioScale.h"
#include "screen/RatioWidth.h"
#include "screen/iOSSafeAreaChangeY.h"
#include <utility>

namespace {
// Two states: "wait" holds the first frame still and "play" loops the whole sheet at its own
// speed. At 0.4 pixels per unit, one pixel of the box is 2.5 units wide.
std::shared_ptr<AnimatorController> boxAnimator() {
    auto frames = SceneKit::frames("effect/roulette_box", 0.4f);
    auto ac = std::make_shared<AnimatorController>();
    auto wait = std::make_shared<AnimationClip>("wait");
    // An empty sheet has no frames[0] to read, so "wait" then stays a clip without a picture.
    if (!frames.empty()) wait->addSprites("", {{0, frames[0]}});
    ac->addState("wait", wait);
    ac->addState("play", SceneKit::spriteLoop("play", frames, SceneKit::sheetFps("effect/roulette_box")));
    // Leaving from "Any" lets either trigger work whichever state is current.
    ac->addTransition("Any", "play", "PLAY");
    ac->addTransition("Any", "wait", "WAIT");
    return ac;
}
// A place on the field HUD for each shape: x from the shape, y fixed.
PerShape<Vector2> at2(const PerShape<float>& x, float y) {
    // The pairs are matched by position, so their order must stay that of the PerShape fields:
    // 9:16, 9:18, 9:19, 9:21, 10:16, 3:4.
    return {{x.s9_16, y}, {x.s9_18, y}, {x.s9_19, y}, {x.s9_21, y}, {x.s10_16, y}, {x.s3_4, y}};
}

// Builds one roulette in two places: box and icons as sprites in the world, the gauge as UI on the
// field HUD. The owner is taken as a CharaParent, so hero and monster go through the same code.
// `at` holds the 9:16 place and `x` the horizontal place for each shape; both have to describe the
// same fighter.
BattleGacha& roulette(Scene& scene, GameObject& world, GameObject& fieldHud, const std::string& name,
                      Vector3 at, const PerShape<float>& x, CharaParent& owner, IconSprites& icons,
                      Template burst) {
    // No sprite is given because the animator's clips supply the picture.
    auto& box = SceneKit::worldSprite(scene, &world, name, nullptr, at, 20);
    setRates(box.gameObject().AddComponent<AspectWidth>(), x); // above its fighter
    auto& anim = box.gameObject().AddComponent<Animator>();
    anim.controller = boxAnimator();
    auto& g = box.gameObject().AddComponent<BattleGacha>();
    g.target_object = Ref<CharaParent>(owner);
    g.icon_sprites = Ref<IconSprites>(icons);
    g.attack_icon_effect = burst;
    // The three icons start hidden on the same spot, in front of the box (order 30 against 20).
    // They are children of the world and not of the box, so moving the box does not carry them
    // along. The catalogue sets these sprites to one pixel per unit, so the scale of 2 draws each
    // pixel two units wide.
    for (int i = 0; i < 3; ++i) {
        auto& icon = SceneKit::worldSprite(scene, &world, name + " icon " + std::to_string(i),
                                           icons.player_attack, at, 30);
        icon.transform().setLocalScale({2, 2, 1});
        icon.gameObject().SetActive(false);
        g.attack_icons.emplace_back(icon.gameObject());
    }
    // The offset counts from the middle of the field HUD, so world coordinates serve unchanged.
    // The gauge sits 80 below the box: 650 - 80 = 570, which is 50 above the hit-point bars at
    // 520.
    Image& gauge = SceneKit::bar(fieldHud, name + " gauge", "ui/gauge_frame", "ui/gauge_fill", {0.5f, 0.5f},
                                 {at.x, at.y - 80}, {200, 22}, Color::rgba8(120, 220, 255));
    gauge.setFillAmount(0);
    // bar() returns the fill, so the position goes on its parent and frame and fill move together.
    // The height must match the one given above.
    setRates(gauge.gameObject().parent()->AddComponent<AspectPositionUI>(), at2(x, at.y - 80));
    g.guage_bar = Ref<Image>(gauge);
    return g;
}

// Returns the front fill first and the back one second, the reverse of the order they are created
// in. Both are children of the frame, so a caller that wants to move the whole bar takes the
// parent of either. The pointers are to components owned by the scene.
std::pair<Image*, Image*> hpBar(GameObject& canvas, const std::string& name, const std::string& fill,
                                Vector2 pos) {
    Image& frame =
        SceneKit::image(canvas, name, "ui/hpbar_frame", {0.5f, 0.5f}, pos, BattleLayout::kHpBarSize);
    frame.raycastTarget = false;
    auto filled = [&](const char* n, const std::string& sprite) -> Image& {
        GameObject& o = SceneKit::fill(frame.gameObject(), n, 4);
        Image& img = o.AddComponent<Image>();
        img.sprite = SceneKit::sprite(sprite);
        img.type = Image::Type::Filled;
        img.fillMethod = Image::FillMethod::Horizontal;
        img.raycastTarget = false;
        return img;
    };
    // Back is created first because later siblings draw over earlier ones; swapped, it would cover
    // the front fill.
    Image& back = filled("Back", "ui/hpbar_back");
    Image& front = filled("Fill", fill);
    return {&front, &back};
}
} // namespace

// Every pointer read here is dereferenced without a check, so the catalogues, the world, both
// fighters and the GameManager must already be in SceneParts.
void BattleHud::build(SceneParts& p) {
    Scene& scene = *p.scene;
    Camera& cam = *p.cam;
    GameObject& world = *p.world;
    CharaController& hero = *p.hero;
    MonsterController& monster = *p.monster;
    IconSprites& icons = *p.icons;
    const BattlePrefabs& prefabs = p.prefabs;
    GameManager& gm = *p.gm;
    SpriteRenderer& bg = *p.bg;
    Stage_Sprites& stageSprites = *p.stageSprites;
    Character_Sprites& charaSprites = *p.charaSprites;
    // --- the screen ----------------------------------------------------------------------------------------
    auto& canvasObj = scene.CreateObject("Canvas", nullptr, true);
    canvasObj.layer = 5;
    auto& canvas = canvasObj.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas.worldCamera = Ref<Camera>(cam);
    canvas.planeDistance = 100;
    // With the match set to height, 1920 units always span the screen from top to bottom and only
    // the width varies: 1080 at 9:16, 960 at 9:18, 1440 at 3:4. Anything anchored to the middle
    // has to fit the narrowest of these.
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = 1; // canvas units stay world units on every screen shape

    // The HUD that stands beside the fighters, in world units whatever the shape: the canvas is always
    // 1920 units high, the camera shows more of the world on tall shapes, and this layer scales back.
    GameObject& fieldHud = SceneKit::fill(canvasObj, "FieldHud");
    setRates(fieldHud.AddComponent<RatioScale>(), ShapeLayout::kFieldHudScale);

    auto& heroGacha = roulette(scene, world, fieldHud, "PlayerGacha",
                               {BattleLayout::kHeroAt.x, BattleLayout::kRouletteY, 0}, ShapeLayout::kHeroX,
                               hero, icons, prefabs.icon_burst);
    auto& monsterGacha = roulette(scene, world, fieldHud, "EnemyGacha",
                                  {BattleLayout::kMonsterAt.x, BattleLayout::kRouletteY, 0},
                                  ShapeLayout::kMonsterX, monster, icons, prefabs.icon_burst);
    // Only the monster gets its roulette directly; the hero's is passed on through p.heroGacha at
    // the end.
    monster.battle_gacha = Ref<BattleGacha>(monsterGacha);

    // Top: stage and diamond counters, level and experience.
    Image& stageBox =
        SceneKit::image(canvasObj, "StageCounter", "ui/counter_stage", {0, 1}, {40, -40}, {300, 76});
    // With the pivot in the same corner as the anchor, {40, -40} is the gap between the box's own
    // corner and the screen's. The diamond counter mirrors this on the right.
    stageBox.transform().rect().pivot = {0, 1};
    stageBox.gameObject().AddComponent<iOSSafeAreaChangeY>();
    SceneKit::text(stageBox.gameObject(), "Label", "STAGE", 30, SceneKit::cream(), {0, 0.5f}, {130, 0},
                   {110, 60}, TextAnchor::MiddleCenter);
    Text& stageText = SceneKit::text(stageBox.gameObject(), "Stage", "1", 44, SceneKit::gold(), {1, 0.5f},
                                     {-20, 0}, {140, 60}, TextAnchor::MiddleRight);
    // Pinned by its right edge, 20 units inside the box, so a longer number grows to the left.
    stageText.transform().rect().pivot = {1, 0.5f};
    gm.stage_text = Ref<Text>(stageText);

    Image& jewelBox =
        SceneKit::image(canvasObj, "DiamondCounter", "ui/counter_diamond", {1, 1}, {-40, -40}, {300, 76});
    jewelBox.transform().rect().pivot = {1, 1};
    GameObject& jewel = SceneKit::ui(jewelBox.gameObject(), "Jewel_Point", {0, 0.5f}, {44, 0}, {40, 40});
    jewel.tag = "Jewel_Point";
    Text& diamondText = SceneKit::text(jewelBox.gameObject(), "Diamonds", "0", 44, SceneKit::cream(),
                                       {1, 0.5f}, {-20, 0}, {180, 60}, TextAnchor::MiddleRight);
    diamondText.transform().rect().pivot = {1, 0.5f};
    gm.diamond_text = Ref<Text>(diamondText);

    Text& lvText = SceneKit::text(canvasObj, "Level", "Lv 1", 40, SceneKit::cream(), {0.5f, 1}, {-380, -150},
                                  {300, 50}, TextAnchor::MiddleLeft);
    // Pinned by its left edge at -380, which lines it up with the experience bar: 760 wide and
    // centred, that bar also begins at -380. At 9:21 the canvas is about 823 wide, so both still
    // fit, with some 31 units to spare on each side.
    lvText.transform().rect().pivot = {0, 0.5f};
    gm.lv_text = Ref<Text>(lvText);
    DamageText::keepClearOf(lvText); // experience texts rise from the bar just below it
    Image& expFill = SceneKit::bar(canvasObj, "ExpBarFrame", "ui/expbar_frame", "ui/expbar_fill", {0.5f, 1},
                                   {0, -195}, {760, 30});
    expFill.transform().rect().pivot = {0, 0.5f}; // its place is the left end, the bar is symmetric
    expFill.gameObject().tag = "ExpBar";
    expFill.setFillAmount(0);
    gm.exp_bar = Ref<Image>(expFill);

    // Hit-point bars and numbers under the fighters.
    GameObject& heroHpGroup = SceneKit::ui(fieldHud, "PlayerHPGroup", {0.5f, 0.5f},
                                           {ShapeLayout::kHeroBarX.s9_16, BattleLayout::kBarsY}, {0, 0});
    setRates(heroHpGroup.AddComponent<AspectPositionUI>(), at2(ShapeLayout::kHeroBarX, BattleLayout::kBarsY));
    auto [heroHp, heroHpBack] = hpBar(heroHpGroup, "PlayerHP", "ui/hpbar_fill", {0, 0});
    hero.hp_bar = Ref<Image>(*heroHp);
    hero.hp_bar_back = Ref<Image>(*heroHpBack);
    // The current value ends 10 units left of the middle and the maximum starts 10 units right of
    // it, so the slash stays centred however many digits either has.
    Text& hpText = SceneKit::text(heroHpGroup, "PlayerHPText", "0", 34, SceneKit::cream(), {0.5f, 0.5f},
                                  {-10, 0}, {150, 44}, TextAnchor::MiddleRight);
    hpText.transform().rect().pivot = {1, 0.5f};
    SceneKit::text(heroHpGroup, "PlayerHPSlash", "/", 34, SceneKit::cream(), {0.5f, 0.5f}, {0, 0}, {20, 44});
    Text& maxHpText = SceneKit::text(heroHpGroup, "PlayerMaxHPText", "0", 34, SceneKit::cream(), {0.5f, 0.5f},
                                     {10, 0}, {150, 44}, TextAnchor::MiddleLeft);
    maxHpText.transform().rect().pivot = {0, 0.5f};
    hero.hp_text = Ref<Text>(hpText);
    hero.max_hp_text = Ref<Text>(maxHpText);

    auto [monHp, monHpBack] =
        hpBar(fieldHud, "EnemyHP", "ui/enemy_hpbar_fill", {BattleLayout::kMonsterAt.x, BattleLayout::kBarsY});
    // There are no numbers here and so no group; the bar's frame, parent of the fill, takes the
    // position component itself.
    setRates(monHp->gameObject().parent()->AddComponent<AspectPositionUI>(),
             at2(ShapeLayout::kMonsterX, BattleLayout::kBarsY));
    monster.hp_bar = Ref<Image>(*monHp);
    monster.hp_bar_back = Ref<Image>(*monHpBack);

    // The layer floating numbers and experience texts live in: a canvas of its own over the fighters and
    // their hit effects (windows still draw above it), so every number can be read where it lands.
    auto& numbersObj = scene.CreateObject("NumberCanvas", nullptr, true);
    numbersObj.layer = 5;
    auto& numbers = numbersObj.AddComponent<Canvas>();
    // Copied from the main canvas so that a position means the same on both; a change to one has
    // to reach the other. Only the sorting differs.
    numbers.renderMode = canvas.renderMode;
    numbers.worldCamera = canvas.worldCamera;
    numbers.planeDistance = canvas.planeDistance;
    numbers.referenceResolution = canvas.referenceResolution;
    numbers.matchWidthOrHeight = canvas.matchWidthOrHeight;
    numbers.sortingLayerName = "Effect";
    numbers.sortingOrder = 500; // above every hit effect, ball and sparkle
    // Hero, monster and GameManager share this one parent, so their texts all land on the same
    // layer.
    GameObject& damageObj = SceneKit::fill(numbersObj, "DamageObj");
    hero.DamageObj = Ref<GameObject>(damageObj);
    monster.DamageObj = Ref<GameObject>(damageObj);
    gm.damage_obj = Ref<GameObject>(damageObj);
    gm.exp_ball = prefabs.exp_ball;
    gm.exp_text = prefabs.exp_number;
    gm.diamond_template = prefabs.diamond;
    gm.player_controller = Ref<CharaController>(hero);
    gm.monster_controller = Ref<MonsterController>(monster);
    gm.back_ground = Ref<SpriteRenderer>(bg);
    gm.stage_sprite = Ref<Stage_Sprites>(stageSprites);
    gm.chara_sprites = Ref<Character_Sprites>(charaSprites);
    // The bottom panel and the fairy's offer window are built under this canvas, so they must come
    // after this call.
    p.canvasObj = &canvasObj;
    p.heroGacha = &heroGacha;
    p.monsterGacha = &monsterGacha;
}
