/*
 * Runs the whole reincarnation draw against the real game scene: activation swaps the hero, a
 * timed show plays, a result appears, and closing it pays the bonus and resumes the battle.
 * GachaShow builds the window, sets the drawn character by hand and steps frames, while the tests
 * watch the clock, the count of started effects and the scene objects. The usual order is listen()
 * to choose what is counted, open() to activate, then runUntil() or skipToReadyResult() to reach a
 * moment. Timing checks lean on openedAt, which open() sets, and sound checks on the baseline that
 * listen() resets.
 */
#include "gacha/GachaAnimManager.h"
#include "audio/Audio_Manager.h"
#include "battle/SoulController.h"
#include "data/Chara_Master.h"
#include "data/Character_Sprites.h"
#include "data/Game_Parameter.h"
#include "effects/CameraShake.h"
#include "gacha/GachaManager.h"
#include "game/TenseiButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/CanvasGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scene/GachaWindow.h"
#include "tests/scene/GameFixture.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Every effect the show and its result play.
const std::vector<int> kGachaSounds{3, 19, 20, 21, 22, 25, 27, 29, 30, 37};

// The real game scene with the gacha window built on top; the draw is set by hand.
struct GachaShow {
    // Owns the scene that the raw pointers below point into, so those are valid only as long as
    // this member lives.
    GameFixture game;
    GachaAnimManager* m = nullptr;
    CanvasGroup* mainGroup = nullptr;
    CanvasGroup* popupGroup = nullptr;
    GameObject* soulWindow = nullptr;
    GameObject* statusWindow = nullptr;
    // Clock reading taken by open(); sinceOpen() means nothing before that call.
    double openedAt = 0;
    // Value of the one-shot counter at the last listen(). The counter itself is not reset, so
    // sounds() works by subtraction.
    int heardBefore = 0;

    // Collects the references the window needs from the loaded scene and adds the few objects it
    // lacks: two canvas groups and two plain windows. "Canvas" has to exist already, as the result
    // of Find is dereferenced at once.
    explicit GachaShow(uint64_t seed = 1) : game(seed) {
        Scene& s = game.scene();
        GameObject& canvas = *s.Find("Canvas");
        mainGroup = &canvas.AddComponent<CanvasGroup>();
        popupGroup = &s.CreateObject("Popups", nullptr, true).AddComponent<CanvasGroup>();
        soulWindow = &s.CreateObject("SoulListWindow");
        statusWindow = &s.CreateObject("StatusWindow");
        GachaWindowRefs refs;
        refs.camera_shake = Ref<CameraShake>(s.FindObjectOfType<CameraShake>());
        refs.main_canvas = Ref<CanvasGroup>(mainGroup);
        refs.popup_canvas = Ref<CanvasGroup>(popupGroup);
        refs.character_sprites = Ref<Character_Sprites>(s.FindObjectOfType<Character_Sprites>());
        refs.gacha_manager = Ref<GachaManager>(s.FindObjectOfType<GachaManager>());
        refs.soul_list_window = Ref<GameObject>(soulWindow);
        refs.status_window = Ref<GameObject>(statusWindow);
        m = &GachaWindow::build(s, canvas, refs);
        // These frames come before listen(), so an effect started while the scene settles is not
        // counted in a test.
        game.frames(2);
        listen(kGachaSounds);
    }

    GameManager& gm() { return game.manager(); }
    Chara_Master& master() { return *game.scene().FindObjectOfType<Chara_Master>(); }
    // The nth character the master lists under a rarity. at() throws when the list is shorter, so
    // a bad index does not quietly give another row.
    const Chara_Status& row(int rare, size_t nth = 0) {
        return master().getCharaStatus(master().rareList(rare).at(nth));
    }
    AudioSource& effects() { return *Audio_Manager::Instance()->SE; }
    // Effects started since the last listen().
    int sounds() { return effects().oneShotCount() - heardBefore; }
    double now() const { return Time::realtimeAsDouble(); }
    double sinceOpen() const { return now() - openedAt; }

    // Only these effects sound, each as a long silent clip, so every play is still counted afterwards.
    void listen(const std::vector<int>& indices) {
        // Empties the slots but keeps the list's length, so the game's effect numbers still index
        // it. Slots not named in `indices` stay null, and that is what keeps other effects out of
        // the count.
        auto& ses = Audio_Manager::Instance()->ses;
        ses.assign(ses.size(), nullptr);
        for (int i : indices)
            ses.at(static_cast<size_t>(i)) = AudioClip::silent("se_" + std::to_string(i), 1000);
        heardBefore = effects().oneShotCount();
    }

    // Draws `c` and activates the window, as the shatter transition does. For a star5 the promotion draw
    // (the first float after activation) is forced: below 70 gives two promotions.
    void open(const Chara_Status& c, float promotionDraw = -1) {
        // The draw has to be in place before SetActive, because activation itself already turns it
        // into the new hero.
        m->gacha_manager->gacha_list = c;
        m->gameObject().SetActive(true);
        openedAt = now();
        if (promotionDraw >= 0) {
            // Installed after activation, so floats drawn during activation come from the earlier
            // source and cannot use up the forced one. Random takes ownership, and the scripted
            // source stays in use after the promotion draw.
            auto scripted = std::make_unique<ScriptedRandom>(7);
            scripted->pushFloat(promotionDraw);
            Random::setSource(std::move(scripted));
        }
    }

    // Runs frames until `done` holds or `limit` seconds have passed; true when it held.
    template <class F> bool runUntil(F done, double limit) {
        // The deadline is fixed once, at the start. The condition is tested before the first
        // frame, so no frame runs if it already holds, and once more at the end, so a change made
        // by the very last frame still counts.
        const double end = now() + limit;
        while (!done() && now() < end)
            game.frames(1);
        return done();
    }
    // Times (since activation) at which effects started, until `done`.
    template <class F> std::vector<double> soundTimes(F done, double limit) {
        // Starts from the current count, so effects heard earlier get no entry. Two effects
        // started in one frame give two equal times, and a time is only as exact as one frame.
        std::vector<double> times;
        int heard = sounds();
        const double end = now() + limit;
        while (!done() && now() < end) {
            game.frames(1);
            for (; heard < sounds(); ++heard)
                times.push_back(sinceOpen());
        }
        return times;
    }
    // The tap is only queued input until a frame runs, so one frame is stepped here and callers
    // can check its effect right away.
    void tap() {
        game.engine().backend().tap({540, 960});
        game.frames(1);
    }
    // Asks for activeInHierarchy, so the button does not count as ready while a parent such as the
    // result panel is still hidden.
    bool resultReady() { return m->next_button->gameObject().activeInHierarchy(); }
    // Returns void because the ASSERT macros leave the function they stand in with a plain return;
    // a failure here ends this helper, not the calling test. Six seconds is enough, since a
    // five-star result takes 4.5 s to become ready.
    void skipToReadyResult() {
        tap();
        ASSERT_TRUE(m->is_result);
        ASSERT_TRUE(runUntil([&] { return resultReady(); }, 6));
    }
};
} // namespace

TEST(GachaAnimManager, TheWindowWaitsInactiveUntilTheShatterOpensIt) {
    GachaShow g;
    // Remembered to show that building the window and running frames does not count as a
    // reincarnation; only activation may change the number.
    const int lives = g.gm().tensei_num;
    g.game.frames(30);
    EXPECT_FALSE(g.m->gameObject().activeSelf());
    EXPECT_EQ(g.gm().tensei_num, lives);
    EXPECT_EQ(g.m->White->color().a, 0);
    ASSERT_EQ(g.m->GachaEffectTemplates.size(), 3u);
    ASSERT_EQ(g.m->rare_sprites.size(), 5u);
    ASSERT_EQ(g.m->Stars.size(), 5u);
    EXPECT_EQ(g.m->result_chara_sprite->childCount(), 2); // the two afterimages
}

TEST(GachaAnimManager, ActivationChangesLifeAtOncePausesAndLocksTheScreen) {
    GachaShow g;
    // Stage 41 is worth two bonus diamonds, checked below through tensei_bonus_num. The stage has
    // to be set before open(), which resets it to 1.
    g.gm().now_stage = 41;
    const Chara_Status drawn = g.row(2);
    // Copied before open(), because activation overwrites the hero's status with the drawn
    // character.
    const int outgoing = g.game.hero().status.id;
    g.open(drawn);
    // Before a single frame of the show: the new hero stands, the old one is a soul.
    EXPECT_EQ(g.game.hero().status.id, drawn.id);
    EXPECT_EQ(g.gm().soul_list.count(outgoing), 1u);
    EXPECT_EQ(g.gm().now_stage, 1);
    EXPECT_EQ(g.gm().tensei_bonus_num, 2);
    EXPECT_TRUE(g.gm().is_game_wait);
    EXPECT_FALSE(g.mainGroup->interactable);
    EXPECT_FALSE(g.popupGroup->interactable);
    EXPECT_FALSE(g.soulWindow->activeSelf());
    EXPECT_FALSE(g.m->Result->activeSelf());
    EXPECT_TRUE(g.m->GachaScene->activeSelf());
    // One frame is enough to tell a running fade from a stuck one: the alpha must have left 1 but
    // still be above 0.9, even though the battle is paused.
    g.game.frames(1);
    EXPECT_GT(g.m->White->color().a, 0.9f); // the flash has begun to fade
    EXPECT_LT(g.m->White->color().a, 1);
}

// The same five beats follow in each case, shifted by the promotions. Without any they fall at
// 1.5, 4.5, 7.5, 9.5 and 12.5 s; one promotion adds its own sound at 2.9 and moves the five by 2
// s; two add 2.9 and 5.7 and move them by 5 s, so the result comes at 17.5.
TEST(GachaAnimManager, TheShowPlaysItsBeatsAndReachesTheResultOnTime) {
    struct Case {
        int rare;
        float draw;
        int promotions;
        std::vector<double> sounds; // seconds after activation
        double result;
    };
    const double f = 1.0 / 60; // the effect appears at the end of the first frame
    const std::vector<Case> cases{
        {0, -1, 0, {1.5, 4.5, 7.5, 9.5, 12.5}, 12.5},
        {3, -1, 1, {2.9, 3.5, 6.5, 9.5, 11.5, 14.5}, 14.5},
        {4, 10, 2, {2.9, 5.7, 6.5, 9.5, 12.5, 14.5, 17.5}, 17.5},
    };
    for (const Case& c : cases) {
        GachaShow g;
        g.open(g.row(c.rare), c.draw);
        // The last expected sound falls at the same time as the result. It is still recorded,
        // because soundTimes collects a frame's effects before it tests the condition again.
        const std::vector<double> times = g.soundTimes([&] { return g.m->is_result; }, 20);
        ASSERT_TRUE(g.m->is_result) << "rare " << c.rare;
        EXPECT_NEAR(g.sinceOpen(), c.result + f, 0.02) << "rare " << c.rare;
        ASSERT_EQ(times.size(), c.sounds.size()) << "rare " << c.rare;
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.sounds[i] + f, 0.04) << "rare " << c.rare << " sound " << i;
        ASSERT_TRUE(g.m->GachaEffect);
        // The number of promotions picks the effect, so the three templates carry the suffixes 0,
        // 1 and 2.
        EXPECT_EQ(g.m->GachaEffect->name, "GachaEffect" + std::to_string(c.promotions));
        EXPECT_EQ(g.m->GachaEffect->transform().localScale(), (Vector3{2.2f, 2.2f, 2.2f})); // a 9:16 screen
    }
}

// Checks shortly after the two promotion beats: 3.1 s for the one at 2.9 and 5.9 s for the one at
// 5.7. A forced draw of 69.9 still gives a star5 the second beat, while exactly 70 does not.
TEST(GachaAnimManager, EachPromotionIsItsOwnSoundAndShake) {
    struct Case {
        int rare;
        float draw;
        int firstBeats, secondBeats;
    };
    for (auto [rare, draw, first, second] :
         {Case{2, -1, 0, 0}, {3, -1, 1, 0}, {4, 69.9f, 1, 1}, {4, 70, 1, 0}}) {
        GachaShow g;
        g.listen({3});
        g.open(g.row(rare), draw);
        Transform& cam = g.m->main_camera->transform();
        // Taken before the first frame, while nothing has shaken the camera yet.
        const Vector3 rest = cam.localPosition();
        ASSERT_TRUE(g.runUntil([&] { return g.sinceOpen() > 3.1; }, 4));
        EXPECT_EQ(g.sounds(), first) << "rare " << rare << " draw " << draw;
        EXPECT_EQ(cam.localPosition() != rest, first > 0) << "the light shake, rare " << rare;
        // Starts a new count for the second beat's sound alone. With one promotion the camera must
        // also be back at rest by the next check, so the light shake has to have ended by then.
        g.listen({25});
        ASSERT_TRUE(g.runUntil([&] { return g.sinceOpen() > 5.9; }, 3));
        EXPECT_EQ(g.sounds(), second) << "rare " << rare << " draw " << draw;
        EXPECT_EQ(cam.localPosition() != rest, second > 0) << "the strong shake, rare " << rare;
    }
}

TEST(GachaAnimManager, TheCapsuleTakesItsRarityColourRisesAndIsGoneWithTheStage) {
    GachaShow g;
    g.open(g.row(3));
    GameObject& charas = *g.m->Charas;
    // Stops in the first frame that has a capsule, which is why its height can be compared with
    // the start of the rise.
    ASSERT_TRUE(g.runUntil([&] { return charas.childCount() > 0; }, 12));
    GameObject& capsule = *charas.child(0);
    EXPECT_EQ(capsule.GetComponent<SpriteRenderer>()->sprite, g.m->rare_sprites[3]);
    EXPECT_EQ(capsule.transform().localScale(), (Vector3{2, 2, 2}));
    const Vector3 start = capsule.transform().localPosition();
    EXPECT_NEAR(start.y, -2, 0.2f); // one frame into its rise
    EXPECT_GE(start.x, -1.5f);
    EXPECT_LE(start.x, 1.5f);
    g.game.advanceSeconds(0.99f); // the rise is all but done
    const float h = capsule.transform().localPosition().y;
    // The capsule ends at a varying height. The lower bound is a little under 1 because the rise
    // has a moment left, and the upper one allows for float rounding at 2.5.
    EXPECT_GE(h, 0.99f);
    EXPECT_LE(h, 2.5f + 1e-4f);
    EXPECT_EQ(capsule.transform().localPosition().x, start.x);
    // A Ref turns false once its object is destroyed. The plain reference `capsule` must not be
    // used past this point.
    Ref<GameObject> made(capsule);
    ASSERT_TRUE(g.runUntil([&] { return !g.m->GachaScene->activeSelf(); }, 6));
    g.game.frames(1);
    EXPECT_FALSE(made) << "a capsule made outside the pool removes itself";
}

TEST(GachaAnimManager, ATapDuringTheFlashGoesStraightToTheResult) {
    GachaShow g;
    const Chara_Status drawn = g.row(4, 1);
    g.open(drawn, 10);
    g.game.frames(3);
    // The effects heard so far are subtracted, so the check after the tap sees only what the tap's
    // own frame started.
    const int before = g.sounds();
    EXPECT_FALSE(g.m->is_result);
    g.game.engine().backend().fingerDown(0, {300, 700});
    g.game.frames(1);
    EXPECT_TRUE(g.m->is_result);
    EXPECT_EQ(g.game.hero().status.id, drawn.id);
    EXPECT_EQ(g.sounds(), before + 1); // the result's fade sound, nothing of the show's
    // The show does not carry on under the result, and the result plays whole.
    g.listen({3, 19, 22, 25, 27, 37});
    const double tapped = g.now();
    ASSERT_TRUE(g.runUntil([&] { return g.resultReady(); }, 6));
    // The steps add up to 4.5 s for this five-star result, counted from the end of the frame that
    // took the tap.
    EXPECT_NEAR(g.now() - tapped, 1 + 0.5 + 1 + 5 * 0.2 + 0.5 + 0.5, 0.05);
    // Brings the clock to about 16.6 s after activation, past the beats from 2.9 to 14.5 s that a
    // show with two promotions would have played had it carried on.
    g.game.advanceSeconds(12);
    EXPECT_EQ(g.sounds(), 0);
    EXPECT_EQ(g.m->Charas->childCount(), 0);
}

TEST(GachaAnimManager, TapsAfterTheResultHasStartedDoNothing) {
    GachaShow g;
    g.open(g.row(1));
    g.game.frames(30);
    g.tap();
    // Counts effect 21 from here on. The first tap's frame has already run, so the result's own
    // start is left out and any further one would show up as a restart.
    g.listen({21});
    g.game.frames(40);
    g.tap(); // during the result's fade
    g.game.frames(10);
    g.tap();
    EXPECT_EQ(g.sounds(), 0) << "the result does not start again";
    ASSERT_TRUE(g.runUntil([&] { return g.resultReady(); }, 6));
    g.tap(); // on the finished result, away from its button
    g.game.frames(10);
    EXPECT_TRUE(g.m->gameObject().activeSelf());
    EXPECT_TRUE(g.resultReady());
    EXPECT_EQ(g.sounds(), 0);
}

TEST(GachaAnimManager, TheResultShowsThePictureAStarPerRarityAndTheName) {
    for (int rare : {0, 2, 4}) {
        GachaShow g;
        const Chara_Status drawn = g.row(rare);
        g.open(drawn, 10);
        // Must come before the skip, since the star sounds play while the result builds up. Rarity
        // 2, for example, gives three sounds and lights Stars 0 to 2.
        g.listen({29});
        g.skipToReadyResult();
        EXPECT_FALSE(g.m->GachaScene->activeSelf());
        EXPECT_TRUE(g.m->Result->activeSelf());
        EXPECT_EQ(g.sounds(), rare + 1) << "a sound per star";
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(g.m->Stars[static_cast<size_t>(i)]->activeSelf(), i <= rare) << "star " << i;
        EXPECT_EQ(g.m->name_text->getText(), drawn.name);
        EXPECT_TRUE(g.m->name_object->activeSelf());
        GameObject& chara = *g.m->result_chara_sprite;
        auto picture = g.m->character_sprite->stand_sprite.at(static_cast<size_t>(drawn.texutre_id));
        EXPECT_EQ(chara.GetComponent<SpriteRenderer>()->sprite, picture);
        EXPECT_EQ(chara.transform().localScale(), (Vector3{1, 1, 1}));
        g.game.advanceSeconds(0.5f); // the slow afterimage takes two seconds
        for (GameObject* after : chara.children()) {
            EXPECT_EQ(after->GetComponent<SpriteRenderer>()->sprite, picture);
            EXPECT_EQ(after->GetComponent<SpriteRenderer>()->color().a, 0) << "burst and faded";
        }
        // The two afterimages grow to different sizes, so their order under the picture matters:
        // child 0 is the larger one.
        EXPECT_EQ(chara.child(0)->transform().localScale().x, 2.5f);
        EXPECT_EQ(chara.child(1)->transform().localScale().x, 1.8f);
        EXPECT_EQ(g.m->White->color().a, 0);
    }
}

// Owned covers both places a character can be: the soul list and the hero who is just being
// replaced. The last case draws the current hero again, who becomes a soul during activation and
// still must not count as new.
TEST(GachaAnimManager, OnlyACharacterNeverOwnedBeforeGetsTheNewBadge) {
    enum Kind { Fresh, ExistingSoul, OutgoingHero };
    for (Kind kind : {Fresh, ExistingSoul, OutgoingHero}) {
        GachaShow g;
        Chara_Status drawn = g.row(3, 0);
        if (kind == ExistingSoul) g.gm().setNewSoul(drawn.id, drawn);
        // Read before open(), while the hero is still the outgoing one.
        if (kind == OutgoingHero) drawn = g.master().getCharaStatus(g.game.hero().status.id);
        g.open(drawn);
        g.skipToReadyResult();
        EXPECT_EQ(g.m->new_object->activeSelf(), kind == Fresh) << "case " << kind;
        EXPECT_EQ(g.game.hero().status.id, drawn.id);
    }
}

TEST(GachaAnimManager, TheBattleStaysPausedWhileTheWindowIsActive) {
    GachaShow g;
    g.open(g.row(0));
    for (double t : {0.5, 5.0, 11.0}) {
        ASSERT_TRUE(g.runUntil([&] { return g.sinceOpen() >= t; }, 12));
        // Clears the pause by hand. One frame later it must be set again, so the window has to
        // keep renewing it rather than set it once on activation. The three moments all lie before
        // the result at 12.5 s.
        g.gm().is_game_wait = false;
        g.game.frames(1);
        EXPECT_TRUE(g.gm().is_game_wait) << t << " s into the show";
    }
}

TEST(GachaAnimManager, ClosingShowsTheAdBeforeTheBonusAndResumesOnlyAfterTheLastFade) {
    GachaShow g;
    g.gm().now_stage = 41; // a bonus of two diamonds
    g.open(g.row(0));
    // Set after open(), so whatever activation leaves in the flag does not decide this test.
    g.gm().is_inter_ad = true;
    // Notes the game's state at the moment the ad is called. The starting values -1 and true would
    // fail the checks on `owed` and `bonusWindow` if the callback never ran.
    struct Seen {
        int calls = 0;
        int owed = -1;
        bool bonusWindow = true;
        bool windowActive = false;
    } seen;
    g.m->admob_manager.interstitialShow = [&] {
        ++seen.calls;
        seen.owed = g.gm().tensei_bonus_num;
        seen.bonusWindow = g.gm().TenseiBonusWindow->activeSelf();
        seen.windowActive = g.m->gameObject().activeSelf();
    };
    g.skipToReadyResult();
    Ref<GameObject> effect = g.m->GachaEffect;
    g.listen({20});
    g.m->next_button->Press();
    g.m->next_button->Press(); // a second press while it fades must not pay or advertise again
    EXPECT_EQ(g.sounds(), 1);
    // Together with the 0.3 s limit below this pins the closing fade between 2.4 and 2.7 s; until
    // then there is no ad and the main screen stays locked.
    g.game.advanceSeconds(2.4f);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_TRUE(g.m->gameObject().activeSelf());
    EXPECT_FALSE(g.mainGroup->interactable);
    ASSERT_TRUE(g.runUntil([&] { return !g.m->gameObject().activeSelf(); }, 0.3));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.owed, 2) << "the ad comes before the bonus";
    EXPECT_FALSE(seen.bonusWindow);
    // Two diamonds were owed when the ad ran and none are now, so the payment falls between the ad
    // and the moment the window goes inactive.
    EXPECT_EQ(g.gm().tensei_bonus_num, 0);
    EXPECT_TRUE(g.gm().TenseiBonusWindow->activeSelf());
    EXPECT_TRUE(g.mainGroup->interactable);
    EXPECT_TRUE(g.popupGroup->interactable);
    EXPECT_FALSE(g.statusWindow->activeSelf());
    EXPECT_FALSE(g.m->result_chara_sprite->activeSelf());
    // The window is already inactive while the white is still opaque. The battle stays paused
    // through this last fade and resumes only once the alpha reaches 0.
    EXPECT_EQ(g.m->White->color().a, 1);
    EXPECT_TRUE(g.gm().is_game_wait);
    g.game.frames(1);
    EXPECT_FALSE(effect) << "the effect is destroyed at the close";
    ASSERT_TRUE(g.runUntil([&] { return !g.gm().is_game_wait; }, 1.1));
    EXPECT_EQ(g.m->White->color().a, 0);
    // Time for a late second ad, from the second press, to show itself.
    g.game.advanceSeconds(3);
    EXPECT_EQ(seen.calls, 1);
}

TEST(GachaAnimManager, WithoutTheAdDrawTheCloseGoesStraightToTheBonus) {
    GachaShow g;
    g.open(g.row(0));
    g.gm().is_inter_ad = false;
    int calls = 0;
    g.m->admob_manager.interstitialShow = [&] { ++calls; };
    g.skipToReadyResult();
    g.m->closeGachaWindow();
    // Four seconds cover the closing fade of up to 2.7 s and the last white fade of up to 1.1 s.
    ASSERT_TRUE(g.runUntil([&] { return !g.gm().is_game_wait; }, 4));
    EXPECT_EQ(calls, 0);
}

TEST(GachaAnimManager, AutoModePressesTheResultButtonTenSecondsAfterItAppears) {
    GachaShow g;
    g.gm().is_auto = true;
    g.open(g.row(0));
    g.skipToReadyResult();
    EXPECT_TRUE(g.m->auto_text->activeInHierarchy());
    // The ten seconds run from the moment the button becomes active, where skipToReadyResult
    // stops. Nothing may happen at 9.9 s, and the press must have come by 10.1 s.
    g.game.advanceSeconds(9.9f);
    EXPECT_FALSE(g.m->isClosing());
    g.game.advanceSeconds(0.2f);
    EXPECT_TRUE(g.m->isClosing());
    EXPECT_FALSE(g.gm().is_inter_ad) << "auto mode never shows the ad";
}

TEST(GachaAnimManager, ASecondLifeReplaysTheWholeShow) {
    GachaShow g;
    g.open(g.row(0));
    g.skipToReadyResult();
    g.m->closeGachaWindow();
    ASSERT_TRUE(g.runUntil([&] { return !g.gm().is_game_wait; }, 4));
    // Opens the same window again without rebuilding it, so state left from the first life, such
    // as is_result and the visible result panel, has to be reset by activation. Rarity 1 has no
    // promotions, hence the same 12.5 s as rarity 0.
    g.open(g.row(1));
    EXPECT_FALSE(g.m->is_result);
    EXPECT_FALSE(g.m->Result->activeSelf());
    EXPECT_EQ(g.gm().tensei_num, 2);
    ASSERT_TRUE(g.runUntil([&] { return g.m->is_result; }, 13));
    EXPECT_NEAR(g.sinceOpen(), 12.5 + 1.0 / 60, 0.02);
}

TEST(GachaAnimManager, ABrokenRowStillEndsInAResultThatCloses) {
    GachaShow g;
    Chara_Status broken = g.row(0);
    // Rarity 7 lies past the five capsule pictures and counts as no promotion, but it is above
    // every star's index, so all five stars light up.
    broken.rare = 7;
    broken.texutre_id = 4000;
    // Has to exist before open(), or messages logged during activation would be missed.
    LogCapture log;
    g.open(broken);
    // The show is left to run instead of being skipped, so the missing capsule picture is met as
    // well: 12.5 s of show plus the result's build-up fit into 20.
    ASSERT_TRUE(g.runUntil([&] { return g.resultReady(); }, 20));
    EXPECT_TRUE(log.contains("no capsule picture for rarity 7"));
    EXPECT_TRUE(log.contains("no standing picture for texutre_id 4000"));
    for (auto& star : g.m->Stars)
        EXPECT_TRUE(star->activeSelf());
    g.m->closeGachaWindow();
    EXPECT_TRUE(g.runUntil([&] { return !g.gm().is_game_wait; }, 4));
}

// Calls scalePromotion directly, without opening the window, since it needs only the manager's
// aspect_ratio. The bare 42 expects the same 2.5 as 3:4 and 10:16.
TEST(GachaAnimManager, ScaleOfTheEffectFollowsTheScreenShape) {
    GachaShow g;
    struct Case {
        int ratio;
        float scale;
    };
    for (auto [ratio, scale] : {Case{Game_Parameter::RATIO9_16, 2.2f},
                                {Game_Parameter::RATIO9_18, 2},
                                {Game_Parameter::RATIO9_19, 1.9f},
                                {Game_Parameter::RATIO9_21, 1.7f},
                                {Game_Parameter::RATIO3_4, 2.5f},
                                {Game_Parameter::RATIO10_16, 2.5f},
                                {42, 2.5f}}) {
        g.gm().aspect_ratio = ratio;
        EXPECT_EQ(g.m->scalePromotion(), (Vector3{scale, scale, scale})) << "ratio " << ratio;
    }
}

TEST(GachaAnimManager, PromotionsComeFromTheDrawnRarity) {
    GachaShow g;
    struct Case {
        int rare;
        float draw; // the float the count may take; -1: it takes none
        int promotions;
    };
    const Case cases[] = {{0, -1, 0}, {1, -1, 0}, {2, -1, 0},     {7, -1, 0}, {-1, -1, 0},
                          {3, -1, 1}, {4, 0, 2},  {4, 69.99f, 2}, {4, 70, 1}, {4, 100, 1}};
    for (const Case& c : cases) {
        auto scripted = std::make_unique<ScriptedRandom>(3);
        // Stays valid after the move, because Random then owns the source and keeps it until the
        // next round sets a new one.
        ScriptedRandom& r = *scripted;
        Random::setSource(std::move(scripted));
        if (c.draw >= 0) r.pushFloat(c.draw);
        r.pushFloat(55); // must still be there afterwards when the count takes no draw
        g.m->gacha_manager->gacha_list.rare = c.rare;
        EXPECT_EQ(g.m->getPromotion(), c.promotions) << "rare " << c.rare << " draw " << c.draw;
        // One float must be left in every case. For star5 the pushed draw is used and the 55
        // remains; for the other rarities nothing is used, so a needless draw would leave 0.
        EXPECT_EQ(r.pendingFloats(), 1u) << "rare " << c.rare;
    }
}

// The one test that starts from the button and its real draw instead of open(). openedAt is
// therefore not set, and the waits use only runUntil's own limits.
TEST(GachaAnimManager, AReincarnationInAutoModeRunsFromTheButtonToTheNextLife) {
    GachaShow g;
    for (auto* button : g.game.scene().FindObjectsOfType<TenseiButton>(true)) {
        button->GrassEffect.reset(); // straight to this test's window, without the screen shatter
        button->gacha_window = Ref<GameObject>(g.m->gameObject());
    }
    TenseiButton& tensei = *g.game.scene().FindObjectOfType<TenseiButton>(true);
    g.gm().is_auto = true;
    g.gm().now_stage = 21;
    g.gm().is_game_wait = true; // as after the hero's death
    tensei.OnButton();
    // Copied at once, to compare with the hero after the window has closed.
    const Chara_Status drawn = g.m->gacha_manager->gacha_list;
    EXPECT_EQ(drawn.rare, Game_Parameter::star5) << "the tutorial life always draws the top rarity";
    EXPECT_TRUE(g.m->gameObject().activeSelf());
    Audio_Manager& audio = *Audio_Manager::Instance();
    ASSERT_TRUE(g.runUntil([&] { return audio.BGM->clip == audio.gacha_bgm; }, 5));
    // A star5 needs up to 17.5 s of show, 4.5 s for the result and 10 s until the automatic press,
    // 32 s in all.
    ASSERT_TRUE(g.runUntil([&] { return g.m->isClosing(); }, 40)) << "auto mode closes the result";
    ASSERT_TRUE(g.runUntil([&] { return !g.gm().is_game_wait; }, 4));
    EXPECT_FALSE(g.m->gameObject().activeSelf());
    EXPECT_EQ(g.gm().tensei_num, 1);
    EXPECT_FALSE(g.gm().is_tutorial);
    EXPECT_EQ(g.gm().now_stage, 1);
    EXPECT_EQ(g.game.hero().status.id, drawn.id);
    EXPECT_NE(audio.BGM->clip, audio.gacha_bgm) << "the music rotation is back";
    EXPECT_TRUE(g.gm().TenseiBonusWindow->activeSelf()) << "one diamond for stage 21";
}
