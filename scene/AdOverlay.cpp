#include "scene/AdOverlay.h"
#include "battle/FairyManager.h"
#include "game/GameManager.h"
#include "platform/ads/HouseAds.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Button.h"
#include "scene/SceneKit.h"
#include "scene/SceneParts.h"
#include "services/HouseAdOverlay.h"
#include "services/admob.h"

namespace {
// A full-screen backdrop that also takes every touch, so nothing under an ad is pressed.
Image& backdrop(GameObject& parent, const std::string& name) {
    GameObject& o = SceneKit::fill(parent, name);
    Image& im = o.AddComponent<Image>();
    im.setColor(Color::rgba8(8, 6, 20, 235));
    im.raycastTarget = true;
    return im;
}
} // namespace

void AdOverlay::build(SceneParts& p, const AdSettings& settings, bool headless) {
    Scene& scene = *p.scene;
    auto& canvasObj = scene.CreateObject("AdCanvas", nullptr, true);
    canvasObj.layer = 5;
    auto& canvas = canvasObj.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = 1000; // above the game and every window
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = 1;

    auto& overlay = canvasObj.AddComponent<HouseAdOverlay>();
    overlay.assets_dir = Paths::assets();
    overlay.video_track = "Festival of Wings";

    // The banner: the whole width of the screen at the bottom; its height comes with the load.
    {
        GameObject& b = SceneKit::ui(canvasObj, "Banner", {0.5f, 0}, {0, 0}, {0, 100}, {0.5f, 0});
        auto& r = b.transform().rect();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 0};
        Image& back = b.AddComponent<Image>();
        back.setColor(Color::rgba8(20, 16, 40));
        back.raycastTarget = true;
        GameObject& art = SceneKit::fill(b, "Creative");
        Image& im = art.AddComponent<Image>();
        im.sprite = SceneKit::sprite("ads/banner");
        im.preserveAspect = true;
        im.raycastTarget = false;
        b.SetActive(false);
        overlay.banner = Ref<GameObject>(b);
    }
    // The interstitial: a card of the game's art; its close control comes after a few seconds.
    {
        Image& back = backdrop(canvasObj, "Interstitial");
        GameObject& card = back.gameObject();
        Image& art = SceneKit::image(card, "Creative", "ads/interstitial", {0.5f, 0.5f}, {0, 0}, {900, 1500},
                                     Image::Type::Simple);
        art.preserveAspect = true;
        art.raycastTarget = false;
        SceneKit::text(card, "Tagline", "転生をくり返し、最強の魂を集めよう！", 40, SceneKit::gold(),
                       {0.5f, 0}, {0, 120}, {1000, 80});
        SceneKit::text(card, "Label", "広告", 28, SceneKit::cream(), {0, 1}, {80, -60}, {120, 50});
        overlay.card_countdown = Ref<Text>(
            SceneKit::text(card, "Countdown", "", 40, SceneKit::cream(), {1, 1}, {-90, -90}, {120, 90}));
        Button& close = SceneKit::button(card, "Close", "×", {1, 1}, {-90, -90}, {110, 110}, 56);
        close.onClick.AddListener(overlay, &HouseAdOverlay::closeCard);
        SceneKit::closableBy(card, close); // Esc, once the close control is there
        close.gameObject().SetActive(false);
        overlay.card = Ref<GameObject>(card);
        overlay.card_close = Ref<Button>(close);
        card.SetActive(false);
    }
    // The rewarded video: scenes of the game in turn, its music, and the seconds still to watch.
    {
        Image& back = backdrop(canvasObj, "Video");
        GameObject& v = back.gameObject();
        Image& pic = SceneKit::image(v, "Scene", "ads/video_0", {0.5f, 0.5f}, {0, 40}, {960, 1600},
                                     Image::Type::Simple);
        pic.preserveAspect = true;
        pic.raycastTarget = false;
        for (const char* n : {"ads/video_0", "ads/video_1", "ads/video_2"})
            overlay.video_scenes.push_back(SceneKit::sprite(n));
        overlay.video_picture = Ref<Image>(pic);
        overlay.video_countdown = Ref<Text>(
            SceneKit::text(v, "Countdown", "", 44, SceneKit::gold(), {0.5f, 0}, {0, 110}, {900, 80}));
        SceneKit::text(v, "Label", "広告", 28, SceneKit::cream(), {0, 1}, {80, -60}, {120, 50});
        Button& close = SceneKit::button(v, "Close", "×", {1, 1}, {-110, -90}, {180, 110}, 48);
        close.onClick.AddListener(overlay, &HouseAdOverlay::closeVideo);
        SceneKit::closableBy(v, close); // Esc closes it as the control does (early: no reward)
        if (GameObject* label = close.gameObject().Find("Label"))
            overlay.video_close_label = Ref<Text>(label->GetComponent<Text>());
        overlay.video = Ref<GameObject>(v);
        overlay.video_close = Ref<Button>(close);
        v.SetActive(false);
    }

    // The controller, with the ids of the build and what the start-up check looks at.
    auto& adsObj = scene.CreateObject("Admob");
    auto& ads = adsObj.AddComponent<admob>();
    ads.Android_Banner = settings.androidBanner;
    ads.Android_Interstitial = settings.androidInterstitial;
    ads.Android_Reward = settings.androidReward;
    ads.ios_Banner = settings.iosBanner;
    ads.ios_Interstitial = settings.iosInterstitial;
    ads.ios_Reward = settings.iosReward;
    ads.app_id = settings.appId;
    ads.service = std::make_shared<HouseAds>(settings, &overlay);
    ads.startup_needs = {Paths::assets(), Paths::data(), !headless, AudioDevice::isOpen()};
    GameManager* gm = p.gm;
    ads.banner_height = [gm] { return 2 * gm->adHeight(); };
    if (p.fairy) {
        ads.fairy = Ref<FairyManager>(*p.fairy);
        p.fairy->admob_manager = Ref<admob>(ads);
    }
    p.ads = &ads;
    p.adOverlay = &overlay;
}
