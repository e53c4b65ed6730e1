/*
 * Assembles the whole game scene and then answers questions about it from outside: where a finger
 * could press, what the figures are, whether the data was good. The build creates the state, the
 * camera, the battle, the windows and the ads in a fixed order, passing pointers between builders
 * in one SceneParts, then copies what is needed later into the file-wide g_built. Master data is
 * verified only after loading has ended, and a problem hides the game behind an error canvas. The
 * query functions read g_built and return an empty or default answer when a part is absent, so a
 * build must come first for them to say anything useful.
 */
#include "scene/GameScene.h"
#include "battle/AutoButton.h"
#include "battle/BattleGacha.h"
#include "battle/CharaController.h"
#include "battle/EffectManager.h"
#include "battle/FairyManager.h"
#include "battle/MonsterController.h"
#include "battle/ObjectPool.h"
#include "battle/SoulController.h"
#include "data/Game_Parameter.h"
#include "data/MasterDataCheck.h"
#include "effects/CameraShake.h"
#include "gacha/GachaAnimManager.h"
#include "game/GameManager.h"
#include "game/GenkaitoppaButton.h"
#include "platform/core/Layers.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/RectMask2D.h"
#include "platform/render/RectTransformUtility.h"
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
#include "scene/MenuBar.h"
#include "scene/OptionsWindow.h"
#include "scene/PresentWindow.h"
#include "scene/ReincarnationShow.h"
#include "scene/SceneKit.h"
#include "scene/SceneParts.h"
#include "scene/ShapeLayout.h"
#include "scene/ShareWindow.h"
#include "scene/SoulListWindow.h"
#include "scene/SoundSetup.h"
#include "scene/StatusWindowBuilder.h"
#include "screen/CameraConfig.h"
#include "screen/RatioCamera.h"
#include "screen/ScreenShapeWatcher.h"
#include "services/AdConfig.h"
#include "services/HouseAdOverlay.h"
#include "services/admob.h"
#include "ui/StatusWindow.h"
#include "ui/WindowLayer.h"
#include "ui/WindowStack.h"
#include <nlohmann/json.hpp>

namespace {
// What outlives the build: SceneParts is a local of buildGame and goes when it returns, so the
// query functions work from these references instead. A default Built holds empty references,
// which is the state before the first build.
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
    Ref<Button> forcedButton, forcedConfirm;
    Ref<Button> statusTab, soulTab;
    Ref<GameObject> statusWindow, soulListWindow;
    Ref<StatusWindow> status;
    Ref<GameObject> manager, world, canvas, windows;
    // Stays empty unless the master data check reported a problem.
    std::string startup_error;
};
Built g_built;

// Takes the settings by value, so the caller's copy keeps its own mode. Without a mode the
// settings come back unchanged.
AdSettings withMode(AdSettings s, const std::optional<std::string>& mode) {
    if (mode) AdSettings::parseMode(*mode, s.mode);
    return s;
}

// Puts the scene together: each builder makes one part of the screen, in the order the components must
// wake, and the references between the parts are set here.
void buildGame(Scene& scene, const GameSceneConfig& config) {
    // Named before any builder runs, because builders place their sprites by layer name, as the
    // gacha window does with "Front".
    SortingLayer::define({"Background", "Default", "Chara", "Effect", "Front"});
    LayerMask::setLayerName(8, "PostEffect");
    // Statics survive from one scene to the next within a process, so they are reset before any
    // component of the new scene can read them.
    Game_Parameter::resetStatics();

    auto& events = scene.CreateObject("EventSystem");
    events.AddComponent<EventSystem>();
    events.AddComponent<WindowStack>();

    SceneParts p;
    p.scene = &scene;
    Catalogues::build(p);
    // The game state first: it classifies the screen on its creation, and every layout adapter after it
    // (the camera's among them) reads that shape.
    ManagerObject::build(p, config);
    // managerObj is set by the build call just above, so this line cannot move before it.
    p.managerObj->AddComponent<ScreenShapeWatcher>();

    auto& camObj = scene.CreateObject("Main Camera");
    camObj.tag = "MainCamera";
    // Ten units back on z, so sprites lying on the z = 0 plane are in front of the camera.
    camObj.transform().setLocalPosition({0, 0, -10});
    auto& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = ShapeLayout::kCameraSize.s9_16;
    cam.backgroundColor = Color::rgba8(18, 16, 34);
    setRates(camObj.AddComponent<AspectCamera>(), ShapeLayout::kCameraSize);
    // A window wider than 3:4 (landscape, or full screen on a wide monitor) shows the game at 3:4 with bars
    // beside it; an upright screen keeps all of itself.
    camObj.AddComponent<CameraConfig>().only_when_wider = true;
    auto& shake = camObj.AddComponent<CameraShake>();
    // Set before the builders below run, as they receive only p. The components belong to the
    // scene's camera object; p merely points at them.
    p.cam = &cam;
    p.shake = &shake;
    p.fx->main_camera = Ref<CameraShake>(shake);
    BattleField::build(p);
    BattleHud::build(p);
    BottomPanel::build(p);
    // The menus' windows stand on the window layer with the others; the gacha show makes it unpressable.
    p.popup = &WindowLayer::of(*p.canvasObj);
    // The group sits on the whole window layer, so one switch reaches every window standing there.
    p.popupGroup = &p.popup->AddComponent<CanvasGroup>();
    StatusWindowBuilder::build(p);
    SoulListWindow::build(p);
    LifeLoopWindows::buildDeathWindows(p);
    BattleField::buildSouls(p);
    LifeLoopWindows::buildReincarnation(p);
    ReincarnationShow::build(p);
    PresentWindow::build(*p.canvasObj, *p.gm);
    FairyWindow::build(p);
    // Settings handed in by the config win, and settings.json is read only when there are none. In
    // both cases config.adsMode, when given, has the last word on the mode.
    const AdSettings adSettings =
        config.ads ? withMode(*config.ads, config.adsMode)
                   : AdConfig::load(Paths::join(Paths::assets(), "settings.json"), config.adsMode);
    AdOverlay::build(p, adSettings, config.headless);
    // The gacha window shows the interstitial when its close has faded to white.
    if (GachaAnimManager* show = p.gachaShow) {
        // The callback runs long after p is gone, so it captures a reference of its own rather
        // than reaching through p, and tests it at the time of the call.
        Ref<admob> ads(*p.ads);
        show->admob_manager.interstitialShow = [ads] {
            if (ads) ads->interstitialShow();
        };
    }
    ShareWindow::build(*p.canvasObj);

    // The save manager exists early, but the fighters, the tutorial and the auto button come from
    // later builders, so its references are filled in here, before EndLoad is called.
    SaveManager& save = *p.save;
    save.player = Ref<CharaController>(*p.hero);
    save.enemy = Ref<MonsterController>(*p.monster);
    save.Tutrial_Window = Ref<GameObject>(*p.tutorial);
    save.Auto_Button = Ref<AutoButton>(*p.autoButton);

    SoundSetup::build(p);
    OptionsWindow::build(p, config.debug);
    MenuBar::build(p);

    // The parts dereferenced without a test from here on are mandatory: a builder that stops
    // setting one breaks the build itself. The parts tested with an if further down may be
    // missing.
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
    g_built.forcedButton = Ref<Button>(*p.forcedButton);
    g_built.forcedConfirm = Ref<Button>(*p.forcedConfirm);
    // Finds a tab by its object name in the menu bar, so renaming a tab there must be matched
    // here. A missing bar, object or button gives an empty reference, which inBuild later reports
    // as not available.
    auto tab = [&](const char* name) {
        GameObject* o = p.menuBar ? p.menuBar->Find(name) : nullptr;
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        return b ? Ref<Button>(*b) : Ref<Button>();
    };
    g_built.statusTab = tab("StatusTab");
    g_built.soulTab = tab("SoulTab");
    if (p.statusWindow) g_built.statusWindow = Ref<GameObject>(*p.statusWindow);
    if (p.soulListWindow) g_built.soulListWindow = Ref<GameObject>(*p.soulListWindow);
    if (p.status) g_built.status = Ref<StatusWindow>(*p.status);
}

// The middle of a control that a finger could press now.
std::optional<Vector2> pressable(const Button* b) {
    // Checks the control's own state only: it exists, is active with all its parents, and is
    // interactable. Whether something else covers it is not tested here; reachablePoint does that.
    if (!b || !b->gameObject().activeInHierarchy() || !b->IsInteractable()) return std::nullopt;
    return RectTransformUtility::screenRectOf(b->transform()).center();
}

// The limit-break button of the least broken soul among the soul list's rows in view, with its count.
std::optional<std::pair<Vector2, int>> leastBrokenSoulRow() {
    // Goes through the limit-break buttons under the soul list window and keeps the one with the
    // fewest breaks. Gives nothing when the window is closed or no row qualifies.
    GameObject* w = g_built.soulListWindow.get();
    GameManager* gm = g_built.gm.get();
    if (!w || !gm || !w->activeInHierarchy()) return std::nullopt;
    // Stays empty when the window has no mask, and then no row is ruled out by its position.
    std::optional<Rect> view;
    if (auto* mask = w->GetComponentInChildren<RectMask2D>()) view = mask->screenRect();
    std::vector<GenkaitoppaButton*> buttons;
    w->GetComponentsInChildren<GenkaitoppaButton>(buttons);
    std::optional<std::pair<Vector2, int>> best;
    for (GenkaitoppaButton* g : buttons) {
        // chara_id is a position in sort_soul, not a soul's key: with 3 entries only 0 to 2 are
        // valid. Buttons marked is_status do not stand for a row of this list.
        if (g->is_status || g->chara_id < 0 || g->chara_id >= static_cast<int>(gm->sort_soul.size()))
            continue;
        auto at = pressable(g->button.get());
        // The middle of the button decides, so a row cut by the edge still counts as long as that
        // point is inside the view.
        if (!at || (view && !view->contains(*at))) continue; // scrolled out of the list's view
        // Two steps: the row's position gives a key from sort_soul, and the key finds the soul in
        // soul_list. A key without a soul is passed over.
        auto it = gm->soul_list.find(gm->sort_soul[static_cast<size_t>(g->chara_id)]);
        if (it == gm->soul_list.end() || !it->second) continue;
        const int breaks = it->second->status.break_through;
        // Strictly less, so the first row found wins a tie: with counts 4, 2, 2 the second row is
        // returned.
        if (!best || breaks < best->second) best = std::make_pair(*at, breaks);
    }
    return best;
}

// The close control of the open menu window (the status window or the soul list).
std::optional<Vector2> menuClose() {
    // The status window is asked first. If it is open but its close button cannot be pressed, the
    // search goes on to the soul list.
    for (GameObject* w : {g_built.statusWindow.get(), g_built.soulListWindow.get()}) {
        if (!w || !w->activeInHierarchy()) continue;
        if (GameObject* c = w->Find("Close"))
            if (auto at = pressable(c->GetComponent<Button>())) return at;
    }
    return std::nullopt;
}

// Broken master data: nothing of the game runs, the screen says why.
void refuseToStart(Scene& scene, const std::string& message) {
    // Hidden before the error canvas is made; that canvas has no parent, so it stays visible
    // whatever is switched off here.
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
    // Drops the references and the error text of an earlier build, so a good build after a failed
    // one reports no error.
    g_built = Built{};
    scene.BeginLoad();
    buildGame(scene, config);
    scene.EndLoad(); // the master loader has run
    // A returned value is the description of the problem; an empty optional means the data passed.
    // The check needs the manager object that buildGame has stored.
    if (auto problem = MasterDataCheck::verify(*g_built.manager)) {
        g_built.startup_error = *problem;
        refuseToStart(scene, *problem);
    }
}

// Returns a reference into g_built, so the text changes with the next build; copy it to keep it.
const std::string& GameScene::startupError() {
    return g_built.startup_error;
}

Vector2 GameScene::battleFieldPoint() {
    // The middle of the field, between the fighters (screen pixels, lower-left origin).
    if (Camera* cam = Camera::main()) {
        Vector3 s = cam->WorldToScreenPoint({0, 250, 0});
        return {s.x, s.y};
    }
    // Without a camera a share of the screen stands in: 1080 by 1920 pixels gives about (540,
    // 1190).
    return {Screen::width() * 0.5f, Screen::height() * 0.62f};
}

// Only switches the mode on; passing false leaves it as it is.
void GameScene::setAutoMode(bool on) {
    if (on && g_built.autoButton) g_built.autoButton->enableAutoButton();
}

std::optional<Vector2> GameScene::screenPointOf(GameObject& o) {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Canvas* c = o.GetComponentInParent<Canvas>();
    Vector3 w = o.transform().position();
    // The root canvas decides, since a nested canvas is drawn with its root. No event camera there
    // means an overlay.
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
    // Casts at the target's point and climbs from the topmost hit through its parents. Hitting a
    // child, such as a button's label, therefore counts as hitting the target, while a hit on
    // anything outside it gives nothing.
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
    // The fairy must accept taps at this moment, and the point must also pass the cover test,
    // since windows are drawn above her.
    if (!f || !f->isTappable() || !f->rect) return std::nullopt;
    return reachablePoint(*f->rect);
}

std::optional<Vector2> GameScene::adControlPoint() {
    // The ad overlay comes before the fairy's window. While a full-screen ad has no close control
    // yet, the answer is nothing, and the window's button is not offered in its place.
    if (HouseAdOverlay* o = g_built.adOverlay.get()) {
        if (Button* b = o->closeControlNow()) return reachablePoint(b->gameObject());
        if (o->isShowingFullScreen()) return std::nullopt; // still counting down
    }
    FairyManager* f = g_built.fairy.get();
    if (f && f->FairyWindow && f->FairyWindow->activeInHierarchy())
        if (GameObject* watch = f->FairyWindow->Find("Watch")) return reachablePoint(*watch);
    return std::nullopt;
}

void GameScene::share() {
    if (g_built.gm) g_built.gm->Share();
}

// Adds its keys to the caller's object. Without a game manager nothing is written, and the keys of
// any other missing component are left out, so a reader must not expect every key.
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
        // The diamonds paid for watched ads are counted by the fairy manager, not by the ad
        // service, hence the second lookup.
        if (FairyManager* f = g_built.fairy.get()) out["ad_reward_diamonds"] = f->reward_diamonds;
        out["interstitials_shown"] = a->interstitials_shown;
    }
    nlohmann::json pools = nlohmann::json::object();
    // The true argument widens the search to inactive objects, so a switched-off pool is still
    // reported.
    if (auto* pool = Scene::current()->FindObjectOfType<ObjectPool>(true))
        for (auto& [id, list] : pool->pooledSceneObjects) {
            // A pool is labelled by its first object's name; when the list is empty or that object
            // is gone, its numeric id is used.
            std::string name = list.empty() || !list.front() ? std::to_string(id) : list.front()->name;
            pools[name] = list.size();
        }
    out["pool_sizes"] = pools;
}

// A snapshot by value: fields whose component is missing keep the defaults of GameFigures.
GameFigures GameScene::figures() {
    GameFigures f;
    GameManager* gm = g_built.gm.get();
    if (!gm) return f;
    f.now_stage = gm->now_stage;
    f.max_stage = gm->max_stage;
    f.diamond_num = gm->diamond_num;
    f.souls = static_cast<int32_t>(gm->soul_list.size());
    f.tensei_num = gm->tensei_num;
    f.forced_tensei_num = gm->forced_tensei_num;
    f.limit_breaks_bought = gm->limit_breaks_bought;
    f.diamonds_gained = gm->diamonds_gained;
    f.diamonds_spent = gm->diamonds_spent;
    f.is_tutorial = gm->is_tutorial;
    f.is_game_wait = gm->is_game_wait;
    if (FairyManager* fairy = g_built.fairy.get()) f.fairy_diamonds = fairy->bonus_diamonds;
    if (CharaController* h = g_built.hero.get()) {
        f.level = h->status.level;
        f.hero_break_through = h->status.break_through;
        f.hero_dead = h->isDead();
        f.hero_atk = h->status.getAtkAll();
        f.hero_def = h->status.getDefAll();
        f.hero_max_hp = h->max_hp;
    }
    if (MonsterController* m = g_built.monster.get()) {
        f.monster_atk = m->status.atk;
        f.monster_max_hp = m->status.max_hp;
    }
    return f;
}

// Gives the point to press right now, or nothing. Most buttons are checked for their own state
// only, while the fairy and the ad controls also have to be uncovered at that point.
std::optional<Vector2> GameScene::tapPoint(TapTarget target) {
    switch (target) {
    case TapTarget::ForcedTensei:
        return pressable(g_built.forcedButton.get());
    case TapTarget::ForcedTenseiConfirm:
        return pressable(g_built.forcedConfirm.get());
    case TapTarget::Fairy:
        return fairyPoint();
    case TapTarget::AdControl:
        return adControlPoint();
    case TapTarget::HeroLimitBreak: {
        StatusWindow* sw = g_built.status.get();
        // The button object may still be remembered while its window is closed, so the window's
        // own activity is checked first.
        if (!sw || !sw->gameObject().activeInHierarchy() || !sw->genkai_button) return std::nullopt;
        return pressable(sw->genkai_button->button.get());
    }
    case TapTarget::SoulLimitBreak:
        if (auto row = leastBrokenSoulRow()) return row->first;
        return std::nullopt;
    case TapTarget::StatusWindowTab:
        return pressable(g_built.statusTab.get());
    case TapTarget::SoulListTab:
        return pressable(g_built.soulTab.get());
    case TapTarget::MenuClose:
        return menuClose();
    }
    // Reached only by a value outside the listed targets, as each case returns.
    return std::nullopt;
}

// Tells whether the scene has the control at all, not whether it can be pressed now; a closed
// window still counts. Use tapPoint for the present moment.
bool GameScene::inBuild(TapTarget target) {
    switch (target) {
    case TapTarget::ForcedTensei:
    case TapTarget::ForcedTenseiConfirm:
    case TapTarget::Fairy:
    case TapTarget::AdControl:
        // The build dereferences these parts without a test, so a finished build has them.
        return true;
    case TapTarget::HeroLimitBreak:
        return static_cast<bool>(g_built.status);
    case TapTarget::SoulLimitBreak:
    case TapTarget::SoulListTab:
        // Both are needed: the window holds the rows, and the tab is the way to open it.
        return static_cast<bool>(g_built.soulListWindow) && static_cast<bool>(g_built.soulTab);
    case TapTarget::StatusWindowTab:
        return static_cast<bool>(g_built.statusTab);
    case TapTarget::MenuClose:
        return static_cast<bool>(g_built.statusWindow);
    }
    return false;
}

int GameScene::soulLimitBreakCount() {
    auto row = leastBrokenSoulRow();
    // -1 means no row can be pressed now, which keeps it apart from 0, a soul not yet broken
    // through.
    return row ? row->second : -1;
}
