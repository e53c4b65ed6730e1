#include "scene/GachaWindow.h"
#include "battle/OnDisableObject.h"
#include "content/ContentManifest.h"
#include "effects/SpriteSheetPlayer.h"
#include "gacha/GachaAnimManager.h"
#include "gacha/MoveObject.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scene/SceneKit.h"
#include <SDL.h>
#include <array>
#include <cmath>
#include <string>

namespace {
using Frames = std::vector<std::shared_ptr<Sprite>>;

// Everything of the window draws on the front layer, above the battle and the main canvas.
const char* const kLayer = "Front";
enum Order {
    kBackdrop = 90,
    kEffectGlow = 100,
    kCircle = 105,
    kSparkle = 108,
    kNextScene = 110,
    kCapsuleGlow = 150,
    kCapsule = 155,
    kResultGlow = 200,
    kStarSlot = 205,
    kAfterimage = 210,
    kPicture = 215,
    kStar = 220,
    kBadge = 225,
    kResultCanvas = 300,
    kWhite = 1000,
};

// Pictures of the show stage, in texture pixels per show unit: a promotion sheet's 128-pixel frame is
// four units across, a capsule 1.2 units tall.
constexpr float kEffectPpu = 32;
constexpr float kCapsulePpu = 40;

// When the promotion beats land, counted from the effect's creation (the show's waits: 1.5 + 1.4 s, then
// 0.6 + 2.2 s more).
constexpr std::array<float, 2> kBeats{2.9f, 5.7f};
// The glow's colour for each promotion, matching the sheets: blue, gold, rose.
const std::array<Color, 3> kTierColor{Color::rgba8(90, 170, 255), Color::rgba8(255, 206, 90),
                                      Color::rgba8(255, 120, 205)};

// The capsule is made outside the pool: it removes itself once it has flown out of sight, or when the
// stage it belongs to is hidden (a skip to the result leaves it where it was).
class CapsuleLifetime : public Component {
protected:
    void OnDisable() override { scene().Destroy(&gameObject()); }
};

std::shared_ptr<Sprite> whiteSprite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::error(std::string("GachaWindow: could not make the white overlay's picture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "gacha/white";
    sprite->texture = std::make_shared<Texture>(s, "gacha_white");
    sprite->pixelsPerUnit = 1;
    return sprite;
}

SpriteRenderer& showSprite(GameObject& parent, const std::string& name, std::shared_ptr<Sprite> sprite,
                           Vector3 pos, int order, float scale = 1) {
    SpriteRenderer& sr =
        SceneKit::worldSprite(parent.scene(), &parent, name, std::move(sprite), pos, order, kLayer);
    sr.transform().setLocalScale({scale, scale, 1});
    return sr;
}

void loopFrames(SpriteRenderer& sr, const Frames& frames, float fps) {
    if (frames.empty()) return;
    auto& player = sr.gameObject().AddComponent<SpriteSheetPlayer>();
    player.frames = frames;
    player.fps = fps;
    player.loop = true;
    player.deactivateAtEnd = false;
}

Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

std::string sparkleName(int tier, int i) {
    return "Sparkle_" + std::to_string(tier) + "_" + std::to_string(i);
}

// The circle of a draw with promotions starts as the plain one and takes the next colour at each beat,
// with a swell of the circle and a flash of its glow; the stars around it appear with their beat.
std::shared_ptr<AnimatorController> promotionAnimator(int p, const std::vector<Frames>& sheets, float fps,
                                                      const std::vector<int>& sparkles) {
    auto intro = std::make_shared<AnimationClip>("promotions");
    std::vector<AnimationClip::SpriteKey> keys;
    const float end = kBeats[static_cast<size_t>(p - 1)] + 0.5f;
    for (int tier = 0; tier <= p; ++tier) {
        const Frames& f = sheets[static_cast<size_t>(tier)];
        if (f.empty()) continue;
        const float from = tier == 0 ? 0 : kBeats[static_cast<size_t>(tier - 1)];
        const float to = tier == p ? end : kBeats[static_cast<size_t>(tier)];
        for (int j = 0; from + static_cast<float>(j) / fps < to; ++j)
            keys.push_back({from + static_cast<float>(j) / fps, f[static_cast<size_t>(j) % f.size()]});
    }
    if (!keys.empty()) keys.push_back({end, keys.back().sprite});
    intro->addSprites("Circle", keys);

    std::vector<AnimationClip::Key> swell{{0, 1}}, glowScale{{0, 1.3f}}, alpha{{0, 0.5f}};
    std::vector<AnimationClip::Key> r{{0, kTierColor[0].r}}, g{{0, kTierColor[0].g}}, b{{0, kTierColor[0].b}};
    float s = 1;
    for (int k = 1; k <= p; ++k) {
        const float t = kBeats[static_cast<size_t>(k - 1)];
        const float next = 1 + 0.18f * static_cast<float>(k);
        swell.insert(swell.end(), {{t, s}, {t + 0.12f, s * 1.35f}, {t + 0.45f, next}});
        glowScale.insert(glowScale.end(), {{t, s * 1.3f}, {t + 0.12f, s * 2.2f}, {t + 0.45f, next * 1.3f}});
        alpha.insert(alpha.end(), {{t, 0.5f}, {t + 0.08f, 1}, {t + 0.7f, 0.6f}});
        const Color c = kTierColor[static_cast<size_t>(k)];
        r.push_back({t, c.r});
        g.push_back({t, c.g});
        b.push_back({t, c.b});
        s = next;
    }
    for (AnimProperty axis : {AnimProperty::ScaleX, AnimProperty::ScaleY}) {
        intro->addCurve("Circle", axis, swell);
        intro->addCurve("Glow", axis, glowScale);
    }
    intro->addCurve("Glow", AnimProperty::ColorA, alpha);
    intro->addCurve("Glow", AnimProperty::ColorR, r, true);
    intro->addCurve("Glow", AnimProperty::ColorG, g, true);
    intro->addCurve("Glow", AnimProperty::ColorB, b, true);
    for (int k = 1; k <= p; ++k)
        for (int i = 0; i < sparkles[static_cast<size_t>(k)]; ++i)
            intro->addCurve(sparkleName(k, i), AnimProperty::Active,
                            {{0, 0}, {kBeats[static_cast<size_t>(k - 1)], 1}}, true);

    auto last = std::make_shared<AnimationClip>("shine", true);
    const Frames& f = sheets[static_cast<size_t>(p)];
    std::vector<AnimationClip::SpriteKey> loop;
    for (size_t j = 0; j < f.size(); ++j)
        loop.push_back({static_cast<float>(j) / fps, f[j]});
    if (!f.empty()) loop.push_back({static_cast<float>(f.size()) / fps, f[0]});
    last->addSprites("Circle", loop);

    auto ac = std::make_shared<AnimatorController>();
    ac->addState("promotions", intro);
    ac->addState("shine", last);
    ac->addExitTransition("promotions", "shine");
    return ac;
}

// The effect of a draw with p promotions: a magic circle with its glow, more stars around it for every
// promotion, and the light of the next scene ("NextScene", shown when the circle has laid down).
Template effectTemplate(int p) {
    std::vector<Frames> sheets;
    for (int k = 0; k <= p; ++k)
        sheets.push_back(SceneKit::frames(ContentManifest::promotionEffect(k), kEffectPpu));
    const float fps = SceneKit::sheetFps(ContentManifest::promotionEffect(0));
    auto glow = SceneKit::sprite("ui/skill_glow", 16);
    Frames stars = SceneKit::frames("effect/result_star", kEffectPpu);
    Frames next = SceneKit::frames("effect/next_scene", kEffectPpu);
    const float nextFps = SceneKit::sheetFps("effect/next_scene");
    const std::vector<int> sparkles{0, 5, 8};
    std::shared_ptr<AnimatorController> animator =
        p > 0 ? promotionAnimator(p, sheets, fps, sparkles) : nullptr;

    return Template("GachaEffect" + std::to_string(p), [=](GameObject& root) {
        SpriteRenderer& g = showSprite(root, "Glow", glow, {0, 0, 0}, kEffectGlow, 1.3f);
        g.setColor(withAlpha(kTierColor[0], 0.5f));
        SpriteRenderer& circle =
            showSprite(root, "Circle", sheets[0].empty() ? nullptr : sheets[0][0], {0, 0, 0}, kCircle);
        if (p == 0) loopFrames(circle, sheets[0], fps);
        for (int k = 1; k <= p; ++k) {
            const int n = sparkles[static_cast<size_t>(k)];
            for (int i = 0; i < n; ++i) {
                // On a ring around the circle, the later ring wider and higher.
                const float a = 6.2831853f * (static_cast<float>(i) + 0.5f * static_cast<float>(k)) /
                                static_cast<float>(n);
                const float rx = 1.45f + 0.35f * static_cast<float>(k),
                            ry = 0.55f + 0.3f * static_cast<float>(k);
                SpriteRenderer& sp =
                    showSprite(root, sparkleName(k, i), stars.empty() ? nullptr : stars[0],
                               {rx * std::cos(a), 0.2f + ry * std::sin(a), 0}, kSparkle, 0.32f);
                loopFrames(sp, stars, 8);
                sp.gameObject().AddComponent<MoveObject>();
                sp.gameObject().SetActive(false);
            }
        }
        // Stands upright again once its parent has turned 80 degrees to lie down.
        SpriteRenderer& light =
            showSprite(root, "NextScene", next.empty() ? nullptr : next[0], {0, 0, 0}, kNextScene, 1.1f);
        light.transform().setLocalEulerAngles({-80, 0, 0});
        loopFrames(light, next, nextFps);
        if (animator) {
            auto& anim = root.AddComponent<Animator>();
            anim.controller = animator;
            anim.useUnscaledTime = true; // in step with the show's real-time waits
        }
    });
}

Template capsuleTemplate() {
    auto glow = SceneKit::sprite("ui/skill_glow", kCapsulePpu);
    return Template("Capsule", [glow](GameObject& root) {
        auto& sr = root.AddComponent<SpriteRenderer>();
        sr.sortingOrder = kCapsule;
        sr.setSortingLayerName(kLayer);
        SpriteRenderer& halo = showSprite(root, "Glow", glow, {0, 0, 0}, kCapsuleGlow, 1.3f);
        halo.setColor({1, 1, 1, 0.6f});
        root.AddComponent<OnDisableObject>();
        root.AddComponent<CapsuleLifetime>();
    });
}

// A star of the result pops in each time it is shown.
std::shared_ptr<AnimatorController> starPop(float scale) {
    auto clip = std::make_shared<AnimationClip>("pop");
    for (AnimProperty axis : {AnimProperty::ScaleX, AnimProperty::ScaleY})
        clip->addCurve("", axis, {{0, 0}, {0.12f, scale * 1.45f}, {0.25f, scale}});
    auto ac = std::make_shared<AnimatorController>();
    ac->addState("pop", clip);
    return ac;
}

// The window's own canvas: the main canvas's camera and scaling, drawn on the front layer.
Canvas& resultCanvas(GameObject& parent, GameObject& mainCanvas) {
    GameObject& o = parent.scene().CreateObject("ResultCanvas", &parent, true);
    o.layer = 5;
    Canvas& c = o.AddComponent<Canvas>();
    if (const Canvas* main = mainCanvas.GetComponent<Canvas>()) {
        c.renderMode = main->renderMode;
        c.worldCamera = main->worldCamera;
        c.planeDistance = main->planeDistance;
        c.scaleMode = main->scaleMode;
        c.referenceResolution = main->referenceResolution;
        c.matchWidthOrHeight = main->matchWidthOrHeight;
    } else {
        c.renderMode = CanvasRenderMode::ScreenSpaceCamera;
        c.worldCamera = Ref<Camera>(Camera::main());
        c.matchWidthOrHeight = 1;
    }
    c.sortingLayerName = kLayer;
    c.sortingOrder = kResultCanvas;
    return c;
}
} // namespace

GachaAnimManager& GachaWindow::build(Scene& scene, GameObject& canvas, const GachaWindowRefs& refs) {
    auto white = whiteSprite();

    // Outside the window: the closing fade runs on after the window has been put away.
    SpriteRenderer& overlay =
        SceneKit::worldSprite(scene, nullptr, "GachaWhite", white, {0, 0, 0}, kWhite, kLayer);
    overlay.transform().setLocalScale({1200, 1200, 1}); // wider than any screen, even while the camera shakes
    overlay.setColor({1, 1, 1, 0});

    GameObject& window = scene.CreateObject("GachaWindow");
    window.SetActive(false); // before anything is added: activating it is what starts the show

    SpriteRenderer& backdrop = showSprite(window, "Backdrop", white, {0, 0, 0}, kBackdrop, 1200);
    backdrop.setColor(Color::rgba8(14, 12, 34));

    GameObject& stage = scene.CreateObject("GachaScene", &window);
    stage.transform().setLocalScale({kShowUnit, kShowUnit, kShowUnit});
    GameObject& charas = scene.CreateObject("Charas", &stage);

    // --- the result screen (world units) ---------------------------------------------------------------
    GameObject& result = scene.CreateObject("Result", &window);
    SpriteRenderer& halo =
        showSprite(result, "Glow", SceneKit::sprite("ui/skill_glow", 1), {0, 120, 0}, kResultGlow, 17);
    halo.setColor({1.0f, 0.85f, 0.45f, 0.45f});

    GameObject& charaStage = scene.CreateObject("CharaStage", &result);
    charaStage.transform().setLocalPosition({0, -330, 0});
    charaStage.transform().setLocalScale({6, 6, 1}); // the standing pictures are drawn a unit to a pixel
    SpriteRenderer& picture = showSprite(charaStage, "ResultChara", nullptr, {0, 0, 0}, kPicture);
    for (int i = 0; i < 2; ++i)
        showSprite(picture.gameObject(), "Afterimage" + std::to_string(i), nullptr, {0, 0, 0},
                   kAfterimage + i);
    GameObject& resCharas = scene.CreateObject("ResCharas", &result);

    const float starY = -455, starGap = 118;
    auto slot = SceneKit::sprite("ui/star_small_empty", 1);
    Frames starFrames = SceneKit::frames("effect/result_star", 1);
    auto pop = starPop(3.2f);
    std::vector<Ref<GameObject>> stars;
    for (int i = 0; i < ContentManifest::kRarities; ++i) {
        const float x = (static_cast<float>(i) - 2) * starGap;
        showSprite(result, "StarSlot" + std::to_string(i), slot, {x, starY, 0}, kStarSlot, 9);
        SpriteRenderer& star =
            showSprite(result, "Star" + std::to_string(i), starFrames.empty() ? nullptr : starFrames[0],
                       {x, starY, 0}, kStar, 3.2f);
        loopFrames(star, starFrames, SceneKit::sheetFps("effect/result_star"));
        star.gameObject().AddComponent<Animator>().controller = pop;
        stars.emplace_back(star.gameObject());
    }

    // The badge drifts on a stage of show units so its drift reads on screen.
    GameObject& badgeStage = scene.CreateObject("NewBadgeStage", &result);
    badgeStage.transform().setLocalPosition({-265, 430, 0});
    badgeStage.transform().setLocalScale({kShowUnit, kShowUnit, 1});
    SpriteRenderer& badge = showSprite(badgeStage, "NewBadge", SceneKit::sprite("effect/new_badge", 1),
                                       {0, 0, 0}, kBadge, 5.5f / kShowUnit);
    badge.gameObject().AddComponent<MoveObject>();

    Canvas& ui = resultCanvas(result, canvas);
    GameObject& uiRoot = ui.gameObject();
    Image& plate =
        SceneKit::image(uiRoot, "NamePlate", "ui/window_title", {0.5f, 0.5f}, {0, -590}, {780, 120});
    plate.raycastTarget = false;
    Text& name = SceneKit::text(plate.gameObject(), "Name", "", 56, SceneKit::gold(), {0.5f, 0.5f}, {0, 0},
                                {740, 100});
    Button& next = SceneKit::button(uiRoot, "NextButton", "次へ", {0.5f, 0}, {0, 210}, {440, 140}, 52);
    // The countdown starts when the button appears, so auto mode closes the window ten seconds later.
    Text& autoText = SceneKit::autoCountdown(next.gameObject(), next, 32, {0, -40}, {300, 50});

    // --- the manager ---------------------------------------------------------------------------------------
    auto& m = window.AddComponent<GachaAnimManager>();
    m.GachaScene = Ref<GameObject>(stage);
    m.Charas = Ref<GameObject>(charas);
    m.chara_template = capsuleTemplate();
    m.White = Ref<SpriteRenderer>(overlay);
    m.gacha_manager = refs.gacha_manager;
    for (int p = 0; p < 3; ++p)
        m.GachaEffectTemplates.push_back(effectTemplate(p));
    for (int r = 0; r < ContentManifest::kRarities; ++r)
        m.rare_sprites.push_back(SceneKit::sprite(ContentManifest::capsule(r), kCapsulePpu));
    m.character_sprite = refs.character_sprites;
    m.Stars = stars;
    m.Result = Ref<GameObject>(result);
    m.ResCharas = Ref<GameObject>(resCharas);
    m.next_button = Ref<Button>(next);
    m.main_camera = refs.camera_shake;
    m.main_canvas = refs.main_canvas;
    m.popup_canvas = refs.popup_canvas;
    m.result_chara_sprite = Ref<GameObject>(picture.gameObject());
    m.name_object = Ref<GameObject>(plate.gameObject());
    m.name_text = Ref<Text>(name);
    m.auto_text = Ref<GameObject>(autoText.gameObject());
    m.soul_list_window = refs.soul_list_window;
    m.status_window = refs.status_window;
    m.new_object = Ref<GameObject>(badge.gameObject());
    next.onClick.AddListener(m, &GachaAnimManager::closeGachaWindow);
    result.SetActive(false);
    return m;
}
