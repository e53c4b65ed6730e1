#include "scene/GameScene.h"
#include "audio/Audio_Manager.h"
#include "audio/BGMtextAnimation.h"
#include "battle/AutoButton.h"
#include "battle/AutoMode.h"
#include "battle/BattleGacha.h"
#include "battle/CharaController.h"
#include "battle/EffectManager.h"
#include "battle/MonsterController.h"
#include "battle/ObjectPool.h"
#include "battle/SkillButton.h"
#include "battle/SoulController.h"
#include "battle/cutin.h"
#include "content/ContentManifest.h"
#include "data/CSVReader.h"
#include "data/Chara_Master.h"
#include "data/Character_Sprites.h"
#include "data/DataBase.h"
#include "data/Game_Parameter.h"
#include "data/IconSprites.h"
#include "data/MasterDataCheck.h"
#include "data/Monster_Sprites.h"
#include "data/Stage_Sprites.h"
#include "data/Status_Manager.h"
#include "effects/CameraShake.h"
#include "effects/OverrideSprite.h"
#include "effects/ShatteredDisplayEffect.h"
#include "effects/SpriteSheetPlayer.h"
#include "gacha/GachaAnimManager.h"
#include "gacha/GachaManager.h"
#include "game/GameManager.h"
#include "game/GenkaitoppaButton.h"
#include "game/KyouseiTenseiButton.h"
#include "game/NTP.h"
#include "game/PassiveSkillManager.h"
#include "game/TenseiButton.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "save/SaveManager.h"
#include "scene/BattlePrefabs.h"
#include "scene/GachaWindow.h"
#include "scene/PresentWindow.h"
#include "scene/SceneKit.h"
#include "ui/ClosableWindow.h"
#include "ui/WindowStack.h"
#include <nlohmann/json.hpp>

namespace {
// Where the hero and the monster stand (world units; one unit is one reference pixel of a 1080 × 1920
// screen, and the camera always shows 1920 units of height).
// The hero stands on the right and strikes to the left; the souls wait around and below it.
constexpr Vector3 kHeroAt{250, 340, 0};
constexpr Vector3 kMonsterAt{-220, 20, 0};
constexpr float kFloorY = -300;
constexpr float kBarsY = 520;
// The hero's hit-point bar stands as far from the middle as the monster's, so both stay on the narrowest
// screen (9:21 shows ±411 units).
constexpr float kHeroBarX = 220;
constexpr Vector2 kHpBarSize{320, 32};
constexpr float kRouletteY = 650;
constexpr float kPixelScale = 4; // pixel-art figures are drawn four units to a pixel

struct Built {
    Ref<GameManager> gm;
    Ref<CharaController> hero;
    Ref<MonsterController> monster;
    Ref<EffectManager> effects;
    Ref<BattleGacha> heroGacha, monsterGacha;
    Ref<SaveManager> save;
    Ref<AutoButton> autoButton;
    Ref<GameObject> manager, world, canvas;
    std::string startup_error;
};
Built g_built;

// Pictures of the pack drawn at their pixels times the figure scale; feet on the ground line.
std::shared_ptr<Sprite> figure(const std::shared_ptr<Sprite>& s) {
    if (!s) return nullptr;
    auto c = std::make_shared<Sprite>(*s);
    c->pixelsPerUnit = 1;
    c->pivot = {0.5f, 0.0f};
    return c;
}

std::shared_ptr<AnimationClip> spriteLoop(const std::string& name,
                                          const std::vector<std::shared_ptr<Sprite>>& frames, float fps) {
    auto clip = std::make_shared<AnimationClip>(name, true);
    std::vector<AnimationClip::SpriteKey> keys;
    for (size_t i = 0; i < frames.size(); ++i)
        keys.push_back({static_cast<float>(i) / fps, frames[i]});
    if (!frames.empty()) keys.push_back({static_cast<float>(frames.size()) / fps, frames[0]});
    clip->addSprites("", keys);
    return clip;
}

// The hero's moves: idle bobbing, a punch when attacking, a flinch, lying down when dead.
std::shared_ptr<AnimatorController> heroAnimator(const std::vector<std::shared_ptr<Sprite>>& frames) {
    auto ac = std::make_shared<AnimatorController>();
    ac->addState("normal", spriteLoop("idle", frames, 3));
    auto attack = std::make_shared<AnimationClip>("attack");
    attack->addCurve("", AnimProperty::ScaleX,
                     {{0, kPixelScale}, {0.08f, kPixelScale * 1.15f}, {0.2f, kPixelScale}});
    attack->addCurve("", AnimProperty::ScaleY,
                     {{0, kPixelScale}, {0.08f, kPixelScale * 0.9f}, {0.2f, kPixelScale}});
    ac->addState("attack", attack);
    auto hurt = std::make_shared<AnimationClip>("damage");
    hurt->addCurve("", AnimProperty::RotationZ, {{0, 0}, {0.05f, 8}, {0.15f, -4}, {0.25f, 0}});
    ac->addState("damage", hurt);
    auto down = std::make_shared<AnimationClip>("down");
    down->addCurve("", AnimProperty::RotationZ, {{0, 0}, {0.3f, 90}});
    down->addCurve("", AnimProperty::ColorG, {{0, 1}, {0.3f, 0.6f}});
    down->addCurve("", AnimProperty::ColorB, {{0, 1}, {0.3f, 0.6f}});
    ac->addState("down", down);
    ac->addTransition("Any", "normal", "NORMAL");
    ac->addTransition("Any", "down", "DOWN");
    for (const char* from : {"normal", "attack", "damage"}) {
        ac->addTransition(from, "attack", "ATTACK");
        ac->addTransition(from, "damage", "DAMAGE");
    }
    ac->addExitTransition("attack", "normal");
    ac->addExitTransition("damage", "normal");
    return ac;
}

std::shared_ptr<AnimatorController> boxAnimator() {
    auto frames = SceneKit::frames("effect/roulette_box", 0.4f);
    auto ac = std::make_shared<AnimatorController>();
    auto wait = std::make_shared<AnimationClip>("wait");
    if (!frames.empty()) wait->addSprites("", {{0, frames[0]}});
    ac->addState("wait", wait);
    ac->addState("play", spriteLoop("play", frames, SceneKit::sheetFps("effect/roulette_box")));
    ac->addTransition("Any", "play", "PLAY");
    ac->addTransition("Any", "wait", "WAIT");
    return ac;
}

BattleGacha& roulette(Scene& scene, GameObject& world, GameObject& canvas, const std::string& name,
                      Vector3 at, CharaParent& owner, IconSprites& icons, Template burst) {
    auto& box = SceneKit::worldSprite(scene, &world, name, nullptr, at, 20);
    auto& anim = box.gameObject().AddComponent<Animator>();
    anim.controller = boxAnimator();
    auto& g = box.gameObject().AddComponent<BattleGacha>();
    g.target_object = Ref<CharaParent>(owner);
    g.icon_sprites = Ref<IconSprites>(icons);
    g.attack_icon_effect = burst;
    for (int i = 0; i < 3; ++i) {
        auto& icon = SceneKit::worldSprite(scene, &world, name + " icon " + std::to_string(i),
                                           icons.player_attack, at, 30);
        icon.transform().setLocalScale({2, 2, 1});
        icon.gameObject().SetActive(false);
        g.attack_icons.emplace_back(icon.gameObject());
    }
    Image& gauge = SceneKit::bar(canvas, name + " gauge", "ui/gauge_frame", "ui/gauge_fill", {0.5f, 0.5f},
                                 {at.x, at.y - 80}, {200, 22}, Color::rgba8(120, 220, 255));
    gauge.setFillAmount(0);
    g.guage_bar = Ref<Image>(gauge);
    return g;
}

// A hit-point bar: the frame, the draining back bar, and the front bar over it.
std::pair<Image*, Image*> hpBar(GameObject& canvas, const std::string& name, const std::string& fill,
                                Vector2 pos) {
    Image& frame = SceneKit::image(canvas, name, "ui/hpbar_frame", {0.5f, 0.5f}, pos, kHpBarSize);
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
    Image& back = filled("Back", "ui/hpbar_back");
    Image& front = filled("Fill", fill);
    return {&front, &back};
}

// A press of `b` hides `window` (the handler dies with the window).
void closesOnClick(Button& b, GameObject& window) {
    GameObject* w = &window;
    b.onClick.AddListener(window, [w] { w->SetActive(false); });
}

// The escape or back key closes `window` through `close`, as a press of it would.
void closableBy(GameObject& window, Button& close) {
    window.AddComponent<ClosableWindow>().close_button = Ref<Button>(close);
}

GameObject& window(GameObject& canvas, const std::string& name, const std::string& title, Vector2 pos,
                   Vector2 size) {
    Image& w = SceneKit::image(canvas, name, "ui/window", {0.5f, 0.5f}, pos, size);
    Image& bar =
        SceneKit::image(w.gameObject(), "Title", "ui/window_title", {0.5f, 1}, {0, -10}, {size.x * 0.6f, 80});
    bar.transform().rect().pivot = {0.5f, 1};
    SceneKit::text(bar.gameObject(), "Text", title, 44, SceneKit::gold(), {0.5f, 0.5f}, {0, 0},
                   {size.x * 0.6f, 80});
    return w.gameObject();
}

void buildGame(Scene& scene, const GameSceneConfig& config) {
    SortingLayer::define({"Background", "Default", "Chara", "Effect", "Front"});
    LayerMask::setLayerName(8, "PostEffect");
    Game_Parameter::resetStatics();

    auto& events = scene.CreateObject("EventSystem");
    events.AddComponent<EventSystem>();
    events.AddComponent<WindowStack>();

    auto& camObj = scene.CreateObject("Main Camera");
    camObj.tag = "MainCamera";
    camObj.transform().setLocalPosition({0, 0, -10});
    auto& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = 960;
    cam.backgroundColor = Color::rgba8(18, 16, 34);
    auto& shake = camObj.AddComponent<CameraShake>();

    // Picture catalogues first: the loaders and combatants look them up as they wake.
    auto& pics = scene.CreateObject("Chara_Sprites");
    pics.tag = "Chara_Sprites";
    auto& charaSprites = pics.AddComponent<Character_Sprites>();
    charaSprites.loadFromResources();
    for (auto& s : charaSprites.stand_sprite)
        s = figure(s);
    auto& monsterSprites = pics.AddComponent<Monster_Sprites>();
    monsterSprites.loadFromResources();
    for (auto& s : monsterSprites.sprites)
        s = figure(s);
    auto& stageSprites = scene.CreateObject("Stage_Sprites").AddComponent<Stage_Sprites>();
    stageSprites.loadFromResources();
    for (auto& s : stageSprites.sprites)
        if (s) {
            s = std::make_shared<Sprite>(*s);
            s->pixelsPerUnit = 0.25f; // 270 × 480 pixels fill 1080 × 1920 units
        }
    auto& icons = scene.CreateObject("IconSprites").AddComponent<IconSprites>();
    icons.loadFromResources();
    for (auto* s : {&icons.player_attack, &icons.player_heal, &icons.player_buf, &icons.player_debuf})
        if (*s) {
            *s = std::make_shared<Sprite>(**s);
            (*s)->pixelsPerUnit = 1;
        }

    // The manager object: game state, master data and its loader, save store.
    auto& managerObj = scene.CreateObject("GameManager");
    managerObj.AddComponent<Game_Parameter>();
    managerObj.AddComponent<Status_Manager>();
    auto& gm = managerObj.AddComponent<GameManager>();
    auto& master = managerObj.AddComponent<Chara_Master>();
    (void)master;
    if (config.master == "db") {
        managerObj.AddComponent<DataBase>();
    } else {
        auto& csv = managerObj.AddComponent<CSVReader>();
        csv.monster_sprites = Ref<Monster_Sprites>(monsterSprites);
    }
    auto& save = managerObj.AddComponent<SaveManager>();
    save.min_flush_interval = config.saveEvery;
    // The network time service, for the reward of the time away.
    auto& ntp = managerObj.AddComponent<NTP>();
    gm.ntp = Ref<NTP>(ntp);
    NTP::NTP_URL = NTP::resolveUrl(config.timeUrl, config.headless);
    // After the save store: the totals and the roulettes must read the loaded hero and souls.
    auto& gacha = managerObj.AddComponent<GachaManager>();
    managerObj.AddComponent<PassiveSkillManager>();

    auto& fxObj = scene.CreateObject("EffectManager");
    fxObj.tag = "Manager";
    auto& fx = fxObj.AddComponent<EffectManager>();
    fx.main_camera = Ref<CameraShake>(shake);
    scene.CreateObject("ObjectPool").AddComponent<ObjectPool>();

    BattlePrefabs prefabs = BattlePrefabs::make();
    fx.tap_attack_effect = prefabs.tap_hit;
    fx.auto_attack_effect = prefabs.turn_hit;
    fx.friend_attack_effect = prefabs.soul_hit;
    fx.enemy_attack_effect = prefabs.monster_hit;
    fx.skill_attack_effect = prefabs.skill_hit;
    fx.heal_effect = prefabs.heal;
    fx.buff_effect = prefabs.buff;
    fx.debuff_effect = prefabs.debuff;
    fx.defeat_enemy_effect = prefabs.defeat;
    fx.defeat_boss_effect = prefabs.defeat_boss;

    // --- the world
    // ------------------------------------------------------------------------------------------
    auto& world = scene.CreateObject("World");
    auto& bg = SceneKit::worldSprite(scene, &world, "BackGround", stageSprites.getSprite(0), {0, 0, 50}, 0,
                                     "Background");
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const float cover = std::max(1.0f, aspect / (1080.0f / 1920.0f));
    bg.transform().setLocalScale({cover, cover, 1});

    // Floor and walls keep balls and diamonds inside the battle field.
    auto wall = [&](const char* name, Vector3 at, Vector2 size) {
        auto& o = scene.CreateObject(name, &world);
        o.transform().setLocalPosition(at);
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.bodyType = BodyType2D::Static;
        rb.shape = Shape2D::Box;
        rb.size = size;
    };
    wall("Floor", {0, kFloorY - 20, 0}, {3000, 40});
    wall("Wall L", {-480, 300, 0}, {40, 1400});
    wall("Wall R", {480, 300, 0}, {40, 1400});

    auto dotFrames = SceneKit::frames(ContentManifest::dotTexture(0), 1);
    for (auto& f : dotFrames)
        f->pivot = {0.5f, 0.0f};
    auto& heroSr = SceneKit::worldSprite(scene, &world, "Player", dotFrames.empty() ? nullptr : dotFrames[0],
                                         kHeroAt, 10, "Chara");
    GameObject& heroObj = heroSr.gameObject();
    heroObj.tag = "Player";
    heroObj.transform().setLocalScale({kPixelScale, kPixelScale, 1});
    heroObj.AddComponent<OverrideSprite>();
    heroObj.AddComponent<Animator>().controller = heroAnimator(dotFrames);
    auto& hero = heroObj.AddComponent<CharaController>();
    hero.chara_sprite = Ref<Character_Sprites>(charaSprites);
    hero.damage_text = prefabs.damage_number;
    hero.heal_text = prefabs.heal_number;
    {
        auto lv = SceneKit::frames("effect/levelup", 2);
        auto& fxSr = SceneKit::worldSprite(scene, &heroObj, "LevelUp", lv.empty() ? nullptr : lv[0],
                                           {0, 16, 0}, 60, "Effect");
        auto& p = fxSr.gameObject().AddComponent<SpriteSheetPlayer>();
        p.frames = lv;
        p.fps = SceneKit::sheetFps("effect/levelup");
        p.loop = true;
        p.deactivateAtEnd = false;
        fxSr.gameObject().SetActive(false);
        hero.level_up_effect = Ref<GameObject>(fxSr.gameObject());
    }

    auto& monSr = SceneKit::worldSprite(scene, &world, "Enemy", monsterSprites.getMonsterSprite(0),
                                        kMonsterAt, 10, "Chara");
    GameObject& monObj = monSr.gameObject();
    monObj.tag = "Enemy";
    monObj.transform().setLocalScale({kPixelScale, kPixelScale, 1});
    auto& monster = monObj.AddComponent<MonsterController>();
    monster.damage_text = prefabs.damage_number;
    monster.damage_text_friend = prefabs.friend_number;
    monster.heal_text = prefabs.heal_number;
    monster.skill_damage_text = prefabs.skill_number;
    monster.diamond = prefabs.diamond;

    fx.player_object = Ref<GameObject>(heroObj);
    fx.enemy_object = Ref<GameObject>(monObj);

    // --- the screen ----------------------------------------------------------------------------------------
    auto& canvasObj = scene.CreateObject("Canvas", nullptr, true);
    canvasObj.layer = 5;
    auto& canvas = canvasObj.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas.worldCamera = Ref<Camera>(cam);
    canvas.planeDistance = 100;
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = 1; // canvas units stay world units on every screen shape

    auto& heroGacha = roulette(scene, world, canvasObj, "PlayerGacha", {kHeroAt.x, kRouletteY, 0}, hero,
                               icons, prefabs.icon_burst);
    auto& monsterGacha = roulette(scene, world, canvasObj, "EnemyGacha", {kMonsterAt.x, kRouletteY, 0},
                                  monster, icons, prefabs.icon_burst);
    monster.battle_gacha = Ref<BattleGacha>(monsterGacha);

    // Top: stage and diamond counters, level and experience.
    Image& stageBox =
        SceneKit::image(canvasObj, "StageCounter", "ui/counter_stage", {0, 1}, {40, -40}, {300, 76});
    stageBox.transform().rect().pivot = {0, 1};
    SceneKit::text(stageBox.gameObject(), "Label", "STAGE", 30, SceneKit::cream(), {0, 0.5f}, {130, 0},
                   {110, 60}, TextAnchor::MiddleCenter);
    Text& stageText = SceneKit::text(stageBox.gameObject(), "Stage", "1", 44, SceneKit::gold(), {1, 0.5f},
                                     {-20, 0}, {140, 60}, TextAnchor::MiddleRight);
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
    lvText.transform().rect().pivot = {0, 0.5f};
    gm.lv_text = Ref<Text>(lvText);
    Image& expFill = SceneKit::bar(canvasObj, "ExpBarFrame", "ui/expbar_frame", "ui/expbar_fill", {0.5f, 1},
                                   {0, -195}, {760, 30});
    expFill.transform().rect().pivot = {0, 0.5f}; // its place is the left end, the bar is symmetric
    expFill.gameObject().tag = "ExpBar";
    expFill.setFillAmount(0);
    gm.exp_bar = Ref<Image>(expFill);

    // Hit-point bars and numbers under the fighters.
    auto [heroHp, heroHpBack] = hpBar(canvasObj, "PlayerHP", "ui/hpbar_fill", {kHeroBarX, kBarsY});
    hero.hp_bar = Ref<Image>(*heroHp);
    hero.hp_bar_back = Ref<Image>(*heroHpBack);
    Text& hpText = SceneKit::text(canvasObj, "PlayerHPText", "0", 34, SceneKit::cream(), {0.5f, 0.5f},
                                  {kHeroBarX - 10, kBarsY}, {150, 44}, TextAnchor::MiddleRight);
    hpText.transform().rect().pivot = {1, 0.5f};
    SceneKit::text(canvasObj, "PlayerHPSlash", "/", 34, SceneKit::cream(), {0.5f, 0.5f}, {kHeroBarX, kBarsY},
                   {20, 44});
    Text& maxHpText = SceneKit::text(canvasObj, "PlayerMaxHPText", "0", 34, SceneKit::cream(), {0.5f, 0.5f},
                                     {kHeroBarX + 10, kBarsY}, {150, 44}, TextAnchor::MiddleLeft);
    maxHpText.transform().rect().pivot = {0, 0.5f};
    hero.hp_text = Ref<Text>(hpText);
    hero.max_hp_text = Ref<Text>(maxHpText);

    auto [monHp, monHpBack] = hpBar(canvasObj, "EnemyHP", "ui/enemy_hpbar_fill", {kMonsterAt.x, kBarsY});
    monster.hp_bar = Ref<Image>(*monHp);
    monster.hp_bar_back = Ref<Image>(*monHpBack);

    // The layer floating numbers and experience texts live in.
    GameObject& damageObj = SceneKit::fill(canvasObj, "DamageObj");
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

    // Bottom panel: skill and auto buttons.
    Image& panel = SceneKit::image(canvasObj, "BottomPanel", "ui/panel", {0.5f, 0}, {0, 0}, {1600, 620});
    panel.transform().rect().pivot = {0.5f, 0};
    panel.raycastTarget = true;

    Button& skill =
        SceneKit::button(panel.gameObject(), "SkillButton", "スキル", {0.5f, 1}, {-90, -150}, {340, 150}, 48);
    Image& skillGauge =
        SceneKit::bar(panel.gameObject(), "SkillGauge", "ui/gauge_frame", "ui/skill_gauge_fill", {0.5f, 1},
                      {-90, -245}, {320, 26}, Color::rgba8(255, 200, 80));
    auto& skillButton = skill.gameObject().AddComponent<SkillButton>();
    skillButton.slider = Ref<Image>(skillGauge);
    Image& glow = SceneKit::image(skill.gameObject(), "Glow", "ui/skill_glow", {0.5f, 0.5f}, {0, 0},
                                  {400, 210}, Image::Type::Simple);
    glow.raycastTarget = false;
    glow.gameObject().SetAsFirstSibling();
    SceneKit::image(glow.gameObject(), "Ray", "ui/skill_glow", {0.5f, 0.5f}, {0, 0}, {420, 220},
                    Image::Type::Simple)
        .raycastTarget = false;
    skillButton.effect = Ref<GameObject>(glow.gameObject());
    skill.onClick.AddListener(skillButton, &SkillButton::onButton);

    Image& autoImg = SceneKit::image(panel.gameObject(), "AutoButton", "ui/auto_off", {0.5f, 1}, {240, -150},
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
        auto& face = SceneKit::worldSprite(scene, &cutObj, "Face", nullptr, {0, 0, 0}, 5, "Front");
        face.transform().setLocalScale({2.5f, 2.5f, 1});
        auto& c = cutObj.AddComponent<cutin>();
        c.effect_manager = Ref<EffectManager>(fx);
        c.chara_sprite = Ref<Character_Sprites>(charaSprites);
        c.face = Ref<SpriteRenderer>(face);
        auto ac = std::make_shared<AnimatorController>();
        auto clip = std::make_shared<AnimationClip>("cutin");
        clip->addCurve("", AnimProperty::ScaleY, {{0, 0}, {0.1f, 1}, {0.9f, 1}, {1.0f, 0}});
        clip->addEvent(0.1f, "faceAnim").addEvent(1.0f, "endEffect");
        ac->addState("cutin", clip);
        auto& anim = cutObj.AddComponent<Animator>();
        anim.controller = ac;
        anim.bindEvent("faceAnim", c, &cutin::faceAnim);
        anim.bindEvent("endEffect", c, &cutin::endEffect);
        skillButton.cutin = Ref<GameObject>(cutObj);
    }

    // Windows: the tutorial and the reincarnation window (its button is the next life's).
    GameObject& tutorial = window(canvasObj, "TutorialWindow", "はじめに", {0, -130}, {780, 300});
    SceneKit::text(tutorial, "Body", "画面をタップすると勇者が攻撃！\n勇者が倒れたら転生して強くなろう。", 36,
                   SceneKit::cream(), {0.5f, 0.5f}, {0, -35}, {700, 160});
    GameObject& tensei = window(canvasObj, "TenseiWindow", "転生", {0, 120}, {780, 620});
    SceneKit::text(tensei, "Body", "勇者は力尽きた…\n新たな命に生まれ変わり、\n魂となった仲間と共に戦おう。",
                   38, SceneKit::cream(), {0.5f, 0.5f}, {0, 60}, {700, 260});
    Button& tenseiButton =
        SceneKit::button(tensei, "TenseiButton", "転生する", {0.5f, 0}, {0, 150}, {420, 130}, 48);
    Text& autoLabel =
        SceneKit::text(tensei, "AutoText", "AUTO:10", 32, SceneKit::gold(), {0.5f, 0}, {0, 60}, {300, 50});
    auto& autoMode = tensei.AddComponent<AutoMode>();
    autoMode.button = Ref<Button>(tenseiButton);
    autoMode.text = Ref<Text>(autoLabel);
    tensei.SetActive(false);
    hero.tensei_window = Ref<GameObject>(tensei);
    hero.tutorial_window = Ref<GameObject>(tutorial);

    // Souls: figures of earlier lives around the hero.
    auto& souls = scene.CreateObject("Souls", &world);
    gm.soul_parent = Ref<GameObject>(souls);
    gm.soul_template = Template("Soul", [dotFrames](GameObject& root) {
        auto& sr = root.AddComponent<SpriteRenderer>();
        sr.sprite = dotFrames.empty() ? nullptr : dotFrames[0];
        sr.setSortingLayerName("Chara");
        sr.sortingOrder = 5;
        root.transform().setLocalScale({kPixelScale * 0.75f, kPixelScale * 0.75f, 1});
        root.AddComponent<OverrideSprite>();
        auto ac = std::make_shared<AnimatorController>();
        ac->addState("normal", spriteLoop("idle", dotFrames, 3));
        auto attack = std::make_shared<AnimationClip>("attack");
        attack->addCurve("", AnimProperty::RotationZ, {{0, 0}, {0.06f, 20}, {0.2f, 0}});
        ac->addState("attack", attack);
        ac->addTransition("Any", "attack", "ATTACK");
        ac->addExitTransition("attack", "normal");
        root.AddComponent<Animator>().controller = ac;
        root.AddComponent<SoulController>();
    });

    // The reincarnation window's button starts the next life; the same draw serves the forced one.
    auto& tenseiAction = tenseiButton.gameObject().AddComponent<TenseiButton>();
    tenseiAction.GachaManager = Ref<GachaManager>(gacha);
    tenseiButton.onClick.AddListener(tenseiAction, &TenseiButton::OnButton);
    closesOnClick(tenseiButton, tensei); // opened again, with a fresh countdown, at the next death

    // Forced reincarnation: a button in the bottom panel and its confirmation.
    Button& forced = SceneKit::button(panel.gameObject(), "KyouseiTensei", "強制転生", {0.5f, 1}, {-90, -340},
                                      {340, 110}, 38);
    auto& forcedTensei = forced.gameObject().AddComponent<TenseiButton>();
    forcedTensei.GachaManager = Ref<GachaManager>(gacha);
    auto& kyousei = forced.gameObject().AddComponent<KyouseiTenseiButton>();
    forced.onClick.AddListener(kyousei, &KyouseiTenseiButton::onButton);
    GameObject& confirm = window(canvasObj, "KyouseiTenseiWindow", "強制転生", {0, 100}, {760, 560});
    SceneKit::text(confirm, "Body", "ダイヤを10個使って\n今すぐ転生しますか？", 40, SceneKit::cream(),
                   {0.5f, 0.5f}, {0, 50}, {680, 200});
    Button& yes = SceneKit::button(confirm, "Yes", "はい", {0.5f, 0}, {-180, 110}, {300, 120}, 44);
    Button& no = SceneKit::button(confirm, "No", "いいえ", {0.5f, 0}, {180, 110}, {300, 120}, 44);
    closesOnClick(yes, confirm);
    yes.onClick.AddListener(kyousei, &KyouseiTenseiButton::onCheckButton);
    closesOnClick(no, confirm);
    closableBy(confirm, no);
    confirm.SetActive(false);
    kyousei.window = Ref<GameObject>(confirm);

    // The reincarnation bonus: how many diamonds fly in.
    GameObject& bonus = window(canvasObj, "TenseiBonusWindow", "転生ボーナス", {0, 100}, {760, 480});
    Image& bonusIcon = SceneKit::image(bonus, "Diamond", "ui/diamond_icon", {0.5f, 0.5f}, {-120, 40},
                                       {96, 96}, Image::Type::Simple);
    bonusIcon.raycastTarget = false;
    Text& bonusText = SceneKit::text(bonus, "Count", "×　0", 60, SceneKit::gold(), {0.5f, 0.5f}, {60, 40},
                                     {300, 100}, TextAnchor::MiddleLeft);
    Button& bonusOk = SceneKit::button(bonus, "Close", "OK", {0.5f, 0}, {0, 100}, {280, 110}, 44);
    closesOnClick(bonusOk, bonus);
    closableBy(bonus, bonusOk);
    Text& bonusAuto =
        SceneKit::text(bonus, "AutoText", "AUTO:10", 30, SceneKit::gold(), {0.5f, 0}, {0, 30}, {300, 44});
    auto& bonusAutoMode = bonus.AddComponent<AutoMode>();
    bonusAutoMode.button = Ref<Button>(bonusOk);
    bonusAutoMode.text = Ref<Text>(bonusAuto);
    bonus.SetActive(false);
    gm.TenseiBonusWindow = Ref<GameObject>(bonus);
    gm.tensei_bonus_diamond = Ref<Text>(bonusText);

    // The gacha show, which the screen shatter opens once it has the screen's picture.
    auto& mainGroup = canvasObj.AddComponent<CanvasGroup>();
    GachaWindowRefs refs;
    refs.camera_shake = Ref<CameraShake>(shake);
    refs.main_canvas = Ref<CanvasGroup>(mainGroup);
    refs.character_sprites = Ref<Character_Sprites>(charaSprites);
    refs.gacha_manager = Ref<GachaManager>(gacha);
    GachaAnimManager& gachaShow = GachaWindow::build(scene, canvasObj, refs);
    closableBy(gachaShow.gameObject(), *gachaShow.next_button); // once the result shows its button
    // The shards fly on a small stage of their own, seen by a camera of their own above everything
    // (the forces suit a view about ten units tall).
    const int postLayer = LayerMask::NameToLayer("PostEffect");
    cam.cullingMask = LayerMask::Everything & ~(1 << postLayer);
    auto& fxCamObj = scene.CreateObject("EffectCamera");
    fxCamObj.transform().setLocalPosition({10000, 0, -10});
    fxCamObj.layer = postLayer;
    auto& fxCam = fxCamObj.AddComponent<Camera>();
    fxCam.orthographicSize = 5;
    fxCam.depth = 1;
    fxCam.clearFlags = CameraClearFlags::Nothing;
    fxCam.cullingMask = 1 << postLayer;
    auto& shatterObj = scene.CreateObject("ShatteredDisplay");
    shatterObj.transform().setLocalPosition({10000, 0, 0});
    shatterObj.layer = postLayer;
    auto& shatter = shatterObj.AddComponent<ShatteredDisplayEffect>();
    shatter.EffectCamera = Ref<Camera>(fxCam);
    shatter.NextScene = Ref<GameObject>(gachaShow.gameObject());
    for (TenseiButton* t : {&tenseiAction, &forcedTensei}) {
        t->GrassEffect = Ref<ShatteredDisplayEffect>(shatter);
        t->gacha_window = Ref<GameObject>(gachaShow.gameObject());
    }

    PresentWindow::build(canvasObj, gm);

    save.player = Ref<CharaController>(hero);
    save.enemy = Ref<MonsterController>(monster);
    save.Tutrial_Window = Ref<GameObject>(tutorial);
    save.Auto_Button = Ref<AutoButton>(autoButton);

    // Sound: music rotation, effects, and the now-playing title.
    {
        auto& audioObj = scene.CreateObject("Audio_Manager");
        auto& am = audioObj.AddComponent<Audio_Manager>();
        auto& music = audioObj.AddComponent<AudioSource>();
        auto& effectsSrc = audioObj.AddComponent<AudioSource>();
        am.BGM = Ref<AudioSource>(music);
        am.SE = Ref<AudioSource>(effectsSrc);
        std::vector<std::string> tracks, ses;
        for (const ContentAsset* a : ContentManifest::musicRotation())
            if (a != ContentManifest::gachaMusic()) tracks.push_back(a->name);
        for (int i = 0; i < ContentManifest::kSoundEffects; ++i)
            ses.push_back(ContentManifest::soundEffect(i));
        const ContentAsset* gacha = ContentManifest::gachaMusic();
        am.loadClips(tracks, ses, gacha ? gacha->name : "");
        Text& title = SceneKit::text(canvasObj, "NowPlaying", "", 32, SceneKit::cream(), {0.5f, 1}, {0, -250},
                                     {700, 50});
        title.gameObject().AddComponent<BGMtextAnimation>();
        title.gameObject().SetActive(false);
        am.text = Ref<Text>(title);
    }

    g_built.manager = Ref<GameObject>(managerObj);
    g_built.world = Ref<GameObject>(world);
    g_built.canvas = Ref<GameObject>(canvasObj);
    g_built.gm = Ref<GameManager>(gm);
    g_built.hero = Ref<CharaController>(hero);
    g_built.monster = Ref<MonsterController>(monster);
    g_built.effects = Ref<EffectManager>(fx);
    g_built.heroGacha = Ref<BattleGacha>(heroGacha);
    g_built.monsterGacha = Ref<BattleGacha>(monsterGacha);
    g_built.save = Ref<SaveManager>(save);
    g_built.autoButton = Ref<AutoButton>(autoButton);
}

// Broken master data: nothing of the game runs, the screen says why.
void refuseToStart(Scene& scene, const std::string& message) {
    for (auto* o : {g_built.manager.get(), g_built.world.get(), g_built.canvas.get()})
        if (o) o->SetActive(false);
    auto& canvasObj = scene.CreateObject("ErrorCanvas", nullptr, true);
    auto& canvas = canvasObj.AddComponent<Canvas>();
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = 1;
    GameObject& w = window(canvasObj, "StartupError", "起動できません", {0, 0}, {780, 900});
    SceneKit::text(w, "Body", "ゲームデータが壊れています。\n\n" + message, 30, SceneKit::cream(),
                   {0.5f, 0.5f}, {0, -40}, {700, 700});
}
} // namespace

void GameScene::build(Scene& scene, const GameSceneConfig& config) {
    g_built = Built{};
    scene.BeginLoad();
    buildGame(scene, config);
    scene.EndLoad(); // the master loader has run
    if (auto problem = MasterDataCheck::verify(*g_built.manager)) {
        g_built.startup_error = *problem;
        refuseToStart(scene, *problem);
    }
}

const std::string& GameScene::startupError() {
    return g_built.startup_error;
}

Vector2 GameScene::battleFieldPoint() {
    // The middle of the field, between the fighters (screen pixels, lower-left origin).
    if (Camera* cam = Camera::main()) {
        Vector3 s = cam->WorldToScreenPoint({0, 250, 0});
        return {s.x, s.y};
    }
    return {Screen::width() * 0.5f, Screen::height() * 0.62f};
}

void GameScene::setAutoMode(bool on) {
    if (on && g_built.autoButton) g_built.autoButton->enableAutoButton();
}

void GameScene::report(nlohmann::json& out) {
    GameManager* gm = g_built.gm.get();
    if (!gm) return;
    out["now_stage"] = gm->now_stage;
    out["max_stage"] = gm->max_stage;
    out["is_tutorial"] = gm->is_tutorial;
    out["tensei_num"] = gm->tensei_num;
    out["life_stages"] = gm->life_stages;
    out["diamond_num"] = gm->diamond_num;
    if (CharaController* h = g_built.hero.get()) {
        out["hero"] = {{"id", h->status.id}, {"name", h->status.name}, {"level", h->status.level},
                       {"hp", h->status.hp}, {"max_hp", h->max_hp},    {"dead", h->isDead()}};
    }
    if (MonsterController* m = g_built.monster.get()) {
        out["monsters_killed"] = m->killed;
        out["damage_dealt"] = m->damage_taken;
    }
    out["experience_dropped"] = gm->exp_dropped;
    out["experience_gained"] = gm->exp_gained;
    if (EffectManager* fx = g_built.effects.get()) out["tap_attacks"] = fx->taps;
    nlohmann::json pools = nlohmann::json::object();
    if (auto* pool = Scene::current()->FindObjectOfType<ObjectPool>(true))
        for (auto& [id, list] : pool->pooledSceneObjects) {
            std::string name = list.empty() || !list.front() ? std::to_string(id) : list.front()->name;
            pools[name] = list.size();
        }
    out["pool_sizes"] = pools;
}
