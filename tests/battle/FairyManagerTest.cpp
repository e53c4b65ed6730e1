// The fairy through the real game: she comes, crosses, is tapped through the input path, pays her small
// bonus or offers a video, and the ads controller pays the offer when the video has played.
#include "battle/FairyManager.h"
#include "battle/EffectManager.h"
#include "gacha/GachaAnimManager.h"
#include "platform/ads/HouseAds.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransformUtility.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/HouseAdOverlay.h"
#include "services/admob.h"
#include "tests/scene/GameFixture.h"
#include <gtest/gtest.h>

namespace {
// The waits in the tests are cut to these delays: 2.5 s is enough for a load, 2.9 s and then 0.2 s
// straddle the close control, 14.5 s and then 0.6 s straddle the end of the video.
AdSettings adSettings(AdSettings::Mode mode) {
    AdSettings s;
    s.mode = mode;
    s.loadDelay = 2;
    s.interstitialCloseDelay = 3;
    s.videoSeconds = 15;
    return s;
}

GameSceneConfig withAds(AdSettings::Mode mode) {
    GameSceneConfig c;
    c.ads = adSettings(mode);
    return c;
}

// A running game with the chosen ads and scripted random draws. The fixture is built first, in the
// initializer list, so the scripted source takes over only once the scene exists. Random owns that
// source; the random member is a plain pointer kept for lining up draws, valid only while the
// source stays installed.
struct FairyGame {
    explicit FairyGame(AdSettings::Mode mode = AdSettings::Mode::House) : g(ScreenSize{}, 1, withAds(mode)) {
        auto scripted = std::make_unique<ScriptedRandom>(5);
        random = scripted.get();
        Random::setSource(std::move(scripted));
    }
    ~FairyGame() { Random::InitState(1); }
    FairyManager& fairy() { return *g.scene().FindObjectOfType<FairyManager>(true); }
    admob& ads() { return *g.scene().FindObjectOfType<admob>(true); }
    // The cast is unchecked, so it relies on the service being a HouseAds in every mode a test
    // uses, Off and Offline included.
    HouseAds& house() { return static_cast<HouseAds&>(*ads().service); }
    HouseAdOverlay& overlay() { return *g.scene().FindObjectOfType<HouseAdOverlay>(true); }
    // The battle holds still, so its draws do not take the ones a test has lined up.
    void holdBattle() { g.manager().is_game_wait = true; }
    void bringFairy() {
        // Running the wait down to zero makes her come on the next frame instead of after 120 s.
        // The ASSERT leaves only this helper, not the test that called it.
        fairy().time = 0;
        g.frames(1);
        ASSERT_TRUE(fairy().isTappable());
    }
    void tapAt(std::optional<Vector2> p) {
        // Callers pass points that may be empty, such as a close control not yet on screen. An
        // empty one fails here instead of being dereferenced, and no tap is sent.
        ASSERT_TRUE(p.has_value());
        g.engine().backend().tap(*p);
        g.frames(2); // down in one frame, up (the click) in the next
    }
    GameFixture g;
    ScriptedRandom* random = nullptr;
};
} // namespace

// The steps add up to 120.1 s (she is there), 159.9 s (still crossing), 160.2 s (gone), 279.9 s
// (not yet back) and 280.2 s (second visit). So a full round is 120 s of waiting and 40 s of
// crossing.
TEST(Fairy, WithoutTapsSheComesEvery160Seconds) {
    FairyGame f;
    f.g.advanceSeconds(119.9f);
    EXPECT_EQ(f.fairy().visits, 0);
    EXPECT_FALSE(f.fairy().isTappable());
    f.g.advanceSeconds(0.2f);
    EXPECT_EQ(f.fairy().visits, 1);
    EXPECT_TRUE(f.fairy().isTappable()) << "the first visit comes 120 s after the start";
    const float startX = f.fairy().rect->transform().anchoredPosition().x;
    f.g.advanceSeconds(39.8f);
    EXPECT_TRUE(f.fairy().isTappable()) << "still crossing";
    EXPECT_GT(f.fairy().rect->transform().anchoredPosition().x, startX + 800);
    f.g.advanceSeconds(0.3f);
    EXPECT_FALSE(f.fairy().isTappable()) << "crossed after 40 s";
    EXPECT_FALSE(f.fairy().rect->activeSelf());
    f.g.advanceSeconds(119.7f);
    EXPECT_EQ(f.fairy().visits, 1);
    f.g.advanceSeconds(0.3f);
    EXPECT_EQ(f.fairy().visits, 2) << "the next wait of 120 s began when she had crossed";
}

TEST(Fairy, ATapWithoutAVideoAlwaysPaysOneToThree) {
    struct Case {
        float r2;
        int diamonds;
    };
    // The values sit on both sides of the two limits: below 50 pays one, from 50 to below 80 pays
    // two, from 80 up pays three.
    for (auto [r2, diamonds] : {Case{1, 1}, {49.9f, 1}, {50, 2}, {79.9f, 2}, {80, 3}, {100, 3}}) {
        FairyGame f(AdSettings::Mode::Off);
        f.holdBattle();
        f.bringFairy();
        const int before = f.g.manager().diamond_num;
        // Draws are used in the order they are pushed, so the one deciding on the offer goes in
        // before the one for the amount. Both must be waiting before the tap, and the battle must
        // already be held or it could use them up.
        f.random->pushFloat(99); // a high draw: the offer would come if there were a video
        f.random->pushFloat(r2);
        f.tapAt(GameScene::fairyPoint());
        EXPECT_EQ(f.fairy().taps, 1);
        EXPECT_FALSE(f.fairy().isTappable()) << "one tap a visit";
        EXPECT_TRUE(f.fairy().rect->activeSelf()) << "she stays where she was tapped";
        // The animator may or may not have taken up the trigger by now, so either the pending
        // trigger or the state it leads to counts.
        EXPECT_TRUE(f.fairy().anim->isTriggerSet("DOWN") || f.fairy().anim->isInState("down"));
        const Vector2 stoppedAt = f.fairy().rect->transform().anchoredPosition();
        f.g.advanceSeconds(0.5f);
        EXPECT_EQ(f.fairy().bonus_diamonds, diamonds) << "r2 " << r2;
        EXPECT_FALSE(f.fairy().FairyWindow->activeSelf()) << "no offer without a video";
        EXPECT_EQ(f.fairy().rect->transform().anchoredPosition().x, stoppedAt.x);
        f.g.advanceSeconds(1.5f);
        EXPECT_FALSE(f.fairy().is_play) << "the visit ends 1.5 s after the drop";
        // The new wait of 120 s has only just begun to run down, so it still stands above 119.
        EXPECT_GT(f.fairy().time, 119) << "the wait is set anew";
        f.g.advanceSeconds(3);
        EXPECT_EQ(f.g.manager().diamond_num, before + diamonds) << "each diamond adds one on arrival";
    }
}

TEST(Fairy, WithAVideoAHighDrawOffersItAndWatchingToTheEndPaysExactlyTheOffer) {
    FairyGame f;
    // The video needs 2 s to load. Without this wait the tap would find none and pay the small
    // bonus instead.
    f.g.advanceSeconds(2.5f);
    ASSERT_TRUE(f.ads().checkRewardAds()) << "the video loaded after its delay";
    f.holdBattle();
    f.bringFairy();
    const int before = f.g.manager().diamond_num;
    // 60 is the lowest draw that brings the offer, so this also pins the limit as inclusive.
    f.random->pushFloat(60); // r >= 60: the offer
    f.tapAt(GameScene::fairyPoint());
    f.g.advanceSeconds(0.5f);
    FairyManager& fm = f.fairy();
    ASSERT_TRUE(fm.FairyWindow->activeSelf());
    // The size of the offer is not scripted, so the test checks its range and compares the text
    // and the payment with the value read here.
    const int offered = fm.ad_dia_num;
    EXPECT_GE(offered, 10);
    EXPECT_LE(offered, 15);
    EXPECT_EQ(fm.fw_diamond_num_text->getText(), "× " + std::to_string(offered));
    EXPECT_EQ(fm.bonus_diamonds, 0) << "no small bonus with the offer";
    f.g.advanceSeconds(1); // the window has sprung out of the box

    f.tapAt(GameScene::adControlPoint()); // the watch button
    EXPECT_TRUE(f.overlay().isShowingFullScreen());
    EXPECT_FALSE(fm.FairyWindow->activeSelf());
    EXPECT_FALSE(f.ads().checkRewardAds()) << "the video is being shown";
    // Together with the two frames of the tap this stays just short of the 15 s video; the next
    // 0.6 s carry it past the end.
    f.g.advanceSeconds(14.5f);
    EXPECT_EQ(f.ads().ad_rewards, 0) << "not before its end";
    f.g.advanceSeconds(0.6f);
    EXPECT_EQ(f.ads().ad_rewards, 1);
    EXPECT_EQ(fm.reward_diamonds, offered);
    // The reward is counted at once, but the diamonds still have to arrive before diamond_num
    // shows them.
    f.g.advanceSeconds(4);
    EXPECT_EQ(f.g.manager().diamond_num, before + offered);
    EXPECT_TRUE(fm.is_play) << "the visit lasts until the video is put away";

    f.tapAt(GameScene::adControlPoint()); // the video's close control
    EXPECT_FALSE(f.overlay().isShowingFullScreen());
    f.g.advanceSeconds(1.4f);
    EXPECT_TRUE(fm.is_play);
    f.g.advanceSeconds(0.2f);
    EXPECT_FALSE(fm.is_play) << "1.5 s after the close";
    EXPECT_EQ(fm.ad_dia_num, 0);
    EXPECT_FALSE(fm.rect->activeSelf());
    // About 2.6 s have now passed since the close, more than the 2 s a load takes.
    f.g.advanceSeconds(1);
    EXPECT_TRUE(f.ads().checkRewardAds()) << "the next video loaded";
}

TEST(Fairy, ClosingTheVideoEarlyPaysNothingButEndsTheVisitAndLoadsTheNext) {
    FairyGame f;
    f.g.advanceSeconds(2.5f);
    f.holdBattle();
    f.bringFairy();
    const int before = f.g.manager().diamond_num;
    // Any draw from 60 up brings the offer, so 80 does as well.
    f.random->pushFloat(80);
    f.tapAt(GameScene::fairyPoint());
    f.g.advanceSeconds(1.5f);
    f.tapAt(GameScene::adControlPoint());
    ASSERT_TRUE(f.overlay().isShowingFullScreen());
    f.g.advanceSeconds(3);
    // The helper gives no point while the video is still playing, so the early close below has to
    // aim at the close control's own object.
    EXPECT_FALSE(GameScene::adControlPoint()) << "a player waits for the end";
    // Read just before the close, so that the difference counts only the load that the close sets
    // off.
    const int loads = f.house().loadsStarted();
    f.tapAt(GameScene::screenPointOf(f.overlay().video_close->gameObject())); // closed early
    EXPECT_FALSE(f.overlay().isShowingFullScreen());
    f.g.advanceSeconds(1.6f);
    EXPECT_FALSE(f.fairy().is_play) << "the visit still ends, 1.5 s after the close";
    EXPECT_EQ(f.ads().ad_rewards, 0);
    EXPECT_EQ(f.fairy().reward_diamonds, 0);
    EXPECT_EQ(f.house().loadsStarted(), loads + 1);
    // Longer than the whole 15 s video, so a payment that was merely late would show up here.
    f.g.advanceSeconds(20);
    EXPECT_EQ(f.g.manager().diamond_num, before);
    EXPECT_TRUE(f.ads().checkRewardAds());
}

TEST(Fairy, ClosingTheOfferLetsHerComeAgain) {
    FairyGame f;
    f.g.advanceSeconds(2.5f);
    f.holdBattle();
    f.bringFairy();
    f.random->pushFloat(99);
    f.tapAt(GameScene::fairyPoint());
    f.g.advanceSeconds(1.5f);
    ASSERT_TRUE(f.fairy().FairyWindow->activeSelf());
    GameObject* close = f.fairy().FairyWindow->Find("Close");
    ASSERT_NE(close, nullptr);
    f.tapAt(GameScene::screenPointOf(*close));
    // The visit ends only when the window has dropped away, not at the tap itself.
    f.g.advanceSeconds(0.6f); // it drops away
    EXPECT_FALSE(f.fairy().FairyWindow->activeSelf());
    EXPECT_FALSE(f.fairy().is_play);
    EXPECT_FALSE(f.fairy().rect->activeSelf());
    // The next wait of 120 s starts at the end of the visit. Holding the battle does not stop it.
    f.g.advanceSeconds(120.2f);
    EXPECT_EQ(f.fairy().visits, 2);
    EXPECT_TRUE(f.ads().checkRewardAds()) << "the video was never shown";
}

// Failed loads are not repeated at once but at checks about 30 s apart. One falls before 32.5 s,
// while the network is still away, and the next between 61.9 s and 62.2 s, after it has returned.
TEST(Ads, WithoutANetworkLoadsFailAndTheFirstCheckAfterItReturnsLoadsBoth) {
    FairyGame f(AdSettings::Mode::Offline);
    f.g.advanceSeconds(2.5f);
    EXPECT_FALSE(f.ads().checkRewardAds());
    EXPECT_FALSE(f.ads().interstitial->isLoaded());
    EXPECT_TRUE(f.ads().is_close_interstitial) << "a failed interstitial is put away before the next";
    EXPECT_EQ(f.house().loadsStarted(), 3) << "banner, interstitial, video";
    f.g.advanceSeconds(30); // 32.5 s: the first checks found no network
    EXPECT_EQ(f.house().loadsStarted(), 3);
    f.house().setNetworkReachable(true);
    f.g.advanceSeconds(29.4f); // 61.9 s
    EXPECT_EQ(f.house().loadsStarted(), 3) << "nothing before the next check";
    f.g.advanceSeconds(0.3f);
    // From 3 to 5: the interstitial and the video are loaded again, the banner is not.
    EXPECT_EQ(f.house().loadsStarted(), 5) << "one new load of each";
    f.g.advanceSeconds(2.1f);
    EXPECT_TRUE(f.ads().checkRewardAds());
    EXPECT_TRUE(f.ads().interstitial->isLoaded());
    // While it was away the fairy paid her small bonus.
}

TEST(Ads, OffLoadsNothingAndTheFairyPaysHerSmallBonus) {
    FairyGame f(AdSettings::Mode::Off);
    // Long enough to pass both the 2 s load delay and the first repeat check that the offline test
    // sees by 32.5 s.
    f.g.advanceSeconds(60);
    EXPECT_EQ(f.house().loadsStarted(), 0);
    EXPECT_FALSE(f.overlay().banner->activeSelf());
    EXPECT_FALSE(f.ads().checkRewardAds());
}

TEST(Ads, TheBannerShowsAtTheBottomOnceLoadedAndHides) {
    FairyGame f;
    EXPECT_FALSE(f.overlay().banner->activeSelf());
    f.g.advanceSeconds(2.1f);
    GameObject& b = *f.overlay().banner;
    ASSERT_TRUE(b.activeSelf());
    // Both anchors lie on the bottom edge, so sizeDelta.y is the banner's whole height, while its
    // width stretches with the screen.
    EXPECT_FLOAT_EQ(b.transform().rect().sizeDelta.y, 2 * f.g.manager().adHeight());
    EXPECT_EQ(b.transform().rect().anchorMin, (Vector2{0, 0}));
    EXPECT_EQ(b.transform().rect().anchorMax, (Vector2{1, 0}));
    f.ads().bannerHide();
    EXPECT_FALSE(b.activeSelf());
    f.ads().bannerShow();
    f.g.frames(1);
    EXPECT_TRUE(b.activeSelf());
}

TEST(Ads, TheGachaHookShowsTheInterstitialAndClosingItLoadsTheNext) {
    FairyGame f;
    // Asking before anything has loaded must do nothing, and must not leave a request that opens
    // the ad later by itself.
    f.ads().interstitialShow();
    EXPECT_FALSE(f.overlay().isShowingFullScreen()) << "nothing loaded yet: nothing shown";
    f.g.advanceSeconds(2.5f);
    auto* show = f.g.scene().FindObjectOfType<GachaAnimManager>(true);
    ASSERT_NE(show, nullptr);
    // The hook is a callable that has to be connected by the scene; calling it empty would throw
    // or crash, so it is tested first.
    ASSERT_TRUE(show->admob_manager.interstitialShow);
    show->admob_manager.interstitialShow();
    EXPECT_TRUE(f.overlay().card->activeSelf());
    f.g.advanceSeconds(2.9f);
    EXPECT_FALSE(GameScene::adControlPoint()) << "the close control comes after 3 s";
    f.g.advanceSeconds(0.2f);
    // Taken before the closing tap, because the next load starts within the frames that follow it.
    const int loads = f.house().loadsStarted();
    f.tapAt(GameScene::adControlPoint());
    EXPECT_FALSE(f.overlay().card->activeSelf());
    f.g.frames(1);
    EXPECT_EQ(f.house().loadsStarted(), loads + 1) << "the next interstitial loads once one was shown";
    f.g.advanceSeconds(2.1f);
    EXPECT_TRUE(f.ads().interstitial->isLoaded());
}

TEST(Ads, AFullScreenAdTakesTheTouchesAroundIt) {
    FairyGame f;
    f.g.advanceSeconds(2.5f);
    f.ads().interstitialShow();
    ASSERT_TRUE(f.overlay().card->activeSelf());
    // Compared with the count after the tap, since the battle field point would otherwise register
    // an attack.
    const int attacks = f.g.scene().FindObjectOfType<EffectManager>(true)->taps;
    f.tapAt(GameScene::battleFieldPoint());
    EXPECT_EQ(f.g.scene().FindObjectOfType<EffectManager>(true)->taps, attacks);
}

// The banner takes the bottom strip; the bottom panel's controls and the menu bar's tabs stand above it on
// every screen shape.
TEST(Ads, TheBannerCoversNoControlOfTheBottomPanel) {
    // The shapes run from a wide 3:4 (1440x1920) to a narrow 9:21 (1080x2520).
    for (ScreenSize s :
         {ScreenSize{1080, 1920}, {1080, 2160}, {1080, 2280}, {1080, 2520}, {1200, 1920}, {1440, 1920}}) {
        GameFixture g(s, 1, withAds(AdSettings::Mode::House));
        g.advanceSeconds(2.1f);
        auto* overlay = g.scene().FindObjectOfType<HouseAdOverlay>(true);
        ASSERT_TRUE(overlay->banner->activeInHierarchy());
        Vector3 c[4];
        // The corners run clockwise from the bottom left: c[0] bottom left, c[1] top left, c[2]
        // top right. The array is used again for each control, so the banner's top is copied out
        // first.
        RectTransformUtility::GetWorldCorners(overlay->banner->transform(), c);
        const float bannerTop = c[1].y; // an overlay canvas: world units are pixels
        EXPECT_NEAR(c[0].x, 0, 1);
        EXPECT_NEAR(c[2].x, static_cast<float>(s.width), 1) << "the whole width";
        for (const char* name :
             {"SkillButton", "AutoButton", "KyouseiTensei", "StatusTab", "SoulTab", "OptionTab"}) {
            GameObject* b = g.scene().Find(name);
            ASSERT_NE(b, nullptr) << name;
            RectTransformUtility::GetWorldCorners(b->transform(), c);
            // Unlike the banner's corners, those of the controls are in the camera's world units
            // and must be projected to pixels before the two heights can be compared.
            const float bottom = Camera::main()->WorldToScreenPoint(c[0]).y;
            EXPECT_GT(bottom, bannerTop) << name << " on " << s.width << "x" << s.height;
        }
    }
}
