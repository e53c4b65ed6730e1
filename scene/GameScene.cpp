#include "scene/GameScene.h"
#include "battle/AutoButton.h"
#include "battle/BattleGacha.h"
#include "battle/CharaController.h"
#include "battle/EffectManager.h"
#include "battle/FairyManager.h"
#include "battle/MonsterController.h"
#include "battle/ObjectPool.h"
#include "data/Game_Parameter.h"
#include "data/MasterDataCheck.h"
#include "effects/CameraShake.h"
#include "gacha/GachaAnimManager.h"
#include "game/GameManager.h"
#include "platform/core/Layers.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "save/SaveManager.h"
#include "scene/AdOverlay.h"
#include "scene/BattleField.h"
#include "scene/BattleHud.h"
#include "scene/BottomPanel.h"
#include "scene/Catalogues.h"
#include "scene/FairyWindow.h"
#include "scene/LifeLoopWindows.h"
#include "scene/ManagerObject.h"
#include "scene/PresentWindow.h"
#include "scene/ReincarnationShow.h"
#include "scene/SceneKit.h"
#include "scene/SceneParts.h"
#include "scene/SoundSetup.h"
#include "services/AdConfig.h"
#include "services/HouseAdOverlay.h"
#include "services/admob.h"
#include "ui/WindowLayer.h"
#include "ui/WindowStack.h"
#include <nlohmann/json.hpp>

namespace {
struct Built {
    Ref<GameManager> gm;
    Ref<CharaController> hero;
    Ref<MonsterController> monster;
    Ref<EffectManager> effects;
    Ref<BattleGacha> heroGacha, monsterGacha;
    Ref<SaveManager> save;
    Ref<AutoButton> autoButton;
    Ref<FairyManager> fairy;
    Ref<admob> ads;
    Ref<HouseAdOverlay> adOverlay;
    Ref<GameObject> manager, world, canvas, windows;
    std::string startup_error;
};
Built g_built;

AdSettings withMode(AdSettings s, const std::optional<std::string>& mode) {
    if (mode) AdSettings::parseMode(*mode, s.mode);
    return s;
}

// Puts the scene together: each builder makes one part of the screen, in the order the components must
// wake, and the references between the parts are set here.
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

    SceneParts p;
    p.scene = &scene;
    p.cam = &cam;
    p.shake = &shake;
    Catalogues::build(p);
    ManagerObject::build(p, config);
    BattleField::build(p);
    BattleHud::build(p);
    BottomPanel::build(p);
    LifeLoopWindows::buildDeathWindows(p);
    BattleField::buildSouls(p);
    LifeLoopWindows::buildReincarnation(p);
    ReincarnationShow::build(p);
    PresentWindow::build(*p.canvasObj, *p.gm);
    FairyWindow::build(p);
    const AdSettings adSettings =
        config.ads ? withMode(*config.ads, config.adsMode)
                   : AdConfig::load(Paths::join(Paths::assets(), "settings.json"), config.adsMode);
    AdOverlay::build(p, adSettings, config.headless);
    // The gacha window shows the interstitial when its close has faded to white.
    if (auto* show = scene.FindObjectOfType<GachaAnimManager>(true)) {
        Ref<admob> ads(*p.ads);
        show->admob_manager.interstitialShow = [ads] {
            if (ads) ads->interstitialShow();
        };
    }

    SaveManager& save = *p.save;
    save.player = Ref<CharaController>(*p.hero);
    save.enemy = Ref<MonsterController>(*p.monster);
    save.Tutrial_Window = Ref<GameObject>(*p.tutorial);
    save.Auto_Button = Ref<AutoButton>(*p.autoButton);

    SoundSetup::build(p);

    g_built.manager = Ref<GameObject>(*p.managerObj);
    g_built.world = Ref<GameObject>(*p.world);
    g_built.canvas = Ref<GameObject>(*p.canvasObj);
    g_built.windows = Ref<GameObject>(WindowLayer::of(*p.canvasObj));
    g_built.gm = Ref<GameManager>(*p.gm);
    g_built.hero = Ref<CharaController>(*p.hero);
    g_built.monster = Ref<MonsterController>(*p.monster);
    g_built.effects = Ref<EffectManager>(*p.fx);
    g_built.heroGacha = Ref<BattleGacha>(*p.heroGacha);
    g_built.monsterGacha = Ref<BattleGacha>(*p.monsterGacha);
    g_built.save = Ref<SaveManager>(save);
    g_built.autoButton = Ref<AutoButton>(*p.autoButton);
    g_built.fairy = Ref<FairyManager>(*p.fairy);
    g_built.ads = Ref<admob>(*p.ads);
    g_built.adOverlay = Ref<HouseAdOverlay>(*p.adOverlay);
}

// Broken master data: nothing of the game runs, the screen says why.
void refuseToStart(Scene& scene, const std::string& message) {
    for (auto* o : {g_built.manager.get(), g_built.world.get(), g_built.canvas.get(), g_built.windows.get()})
        if (o) o->SetActive(false);
    auto& canvasObj = scene.CreateObject("ErrorCanvas", nullptr, true);
    auto& canvas = canvasObj.AddComponent<Canvas>();
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = 1;
    GameObject& w = SceneKit::window(canvasObj, "StartupError", "起動できません", {0, 0}, {780, 900});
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

std::optional<Vector2> GameScene::screenPointOf(GameObject& o) {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Canvas* c = o.GetComponentInParent<Canvas>();
    Vector3 w = o.transform().position();
    if (c && c->rootCanvas() && c->rootCanvas()->eventCamera() == nullptr) {
        // An overlay canvas: world positions are screen pixels already.
        return Vector2{w.x, w.y};
    }
    Vector3 s = cam->WorldToScreenPoint(w);
    return Vector2{s.x, s.y};
}

namespace {
// Where a finger presses `target`, when nothing (a window, its sheet, an ad) lies over it there.
std::optional<Vector2> reachablePoint(GameObject& target) {
    auto p = GameScene::screenPointOf(target);
    if (!p) return std::nullopt;
    for (GameObject* hit = EventSystem::RaycastUI(*p); hit; hit = hit->parent())
        if (hit == &target) return p;
    return std::nullopt;
}
} // namespace

int GameScene::fairyVisits() {
    FairyManager* f = g_built.fairy.get();
    return f ? f->visits : 0;
}

std::optional<Vector2> GameScene::fairyPoint() {
    FairyManager* f = g_built.fairy.get();
    if (!f || !f->isTappable() || !f->rect) return std::nullopt;
    return reachablePoint(*f->rect);
}

std::optional<Vector2> GameScene::adControlPoint() {
    if (HouseAdOverlay* o = g_built.adOverlay.get()) {
        if (Button* b = o->closeControlNow()) return reachablePoint(b->gameObject());
        if (o->isShowingFullScreen()) return std::nullopt; // still counting down
    }
    FairyManager* f = g_built.fairy.get();
    if (f && f->FairyWindow && f->FairyWindow->activeInHierarchy())
        if (GameObject* watch = f->FairyWindow->Find("Watch")) return reachablePoint(*watch);
    return std::nullopt;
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
    if (FairyManager* f = g_built.fairy.get()) {
        out["fairy_visits"] = f->visits;
        out["fairy_taps"] = f->taps;
        out["fairy_diamonds"] = f->bonus_diamonds;
    }
    if (admob* a = g_built.ads.get()) {
        out["ad_rewards"] = a->ad_rewards;
        if (FairyManager* f = g_built.fairy.get()) out["ad_reward_diamonds"] = f->reward_diamonds;
        out["interstitials_shown"] = a->interstitials_shown;
    }
    nlohmann::json pools = nlohmann::json::object();
    if (auto* pool = Scene::current()->FindObjectOfType<ObjectPool>(true))
        for (auto& [id, list] : pool->pooledSceneObjects) {
            std::string name = list.empty() || !list.front() ? std::to_string(id) : list.front()->name;
            pools[name] = list.size();
        }
    out["pool_sizes"] = pools;
}
