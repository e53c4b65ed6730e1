/*
 * Checks how the camera, the fighters, the bars and the footers settle for each screen shape, at
 * the start and after a resize. Whole-scene tests build a GameFixture, step a frame and read a
 * Layout back from it; a resized game must equal one started fresh in that shape. Tests of a
 * single adapter use OneAdapter, whose six values differ so that the result tells which was
 * picked. Screen size, game state and main camera are shared, so scenes are built one after
 * another, never side by side.
 */
#include "game/GameManager.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "screen/CameraConfig.h"
#include "screen/RatioFooter.h"
#include "screen/RatioMenuFooter.h"
#include "screen/RatioPosition.h"
#include "screen/RatioSizeUI.h"
#include "screen/ScreenShapeWatcher.h"
#include "tests/platform/HeadlessEngine.h"
#include "tests/scene/GameFixture.h"
#include <gtest/gtest.h>
#include <string>

namespace {
const char* const kShapes[] = {"9:16", "9:18", "9:19", "9:21", "10:16", "3:4"};

// What the layout adapters decide, read back from the scene.
struct Layout {
    // Minus one is no shape's code, so a layout that was never filled in cannot pass for a real
    // one.
    int code = -1;
    float cameraSize = 0;
    Rect viewport;
    Vector3 hero, monster, heroBar, monsterBar, heroGauge, bgScale, fieldHudScale;
    float bannerHeight = 0, menuBarY = 0;
    // Compares every field, floats included, exactly: a relayout has to land on the very numbers
    // of a fresh start, with no drift from the shape before.
    bool operator==(const Layout&) const = default;
};

// A missing object gives a place far outside any view, so the position checks fail with a readable
// number instead of crashing on null.
Vector3 worldOf(Scene& s, const char* name) {
    GameObject* o = s.Find(name);
    return o ? o->transform().position() : Vector3{-9999, -9999, -9999};
}

// Reads the scene as the last frame left it, so step a frame after a build or a resize before
// calling this. Fighters, bars and gauge are world positions; the banner height and the menu bar's
// y are the rectangles' own values.
Layout layoutOf(GameFixture& g) {
    Scene& s = g.scene();
    Layout l;
    l.code = g.manager().aspect_ratio;
    Camera* cam = Camera::main();
    l.cameraSize = cam->orthographicSize;
    l.viewport = cam->rect;
    l.hero = worldOf(s, "Player");
    l.monster = worldOf(s, "Enemy");
    l.heroBar = worldOf(s, "PlayerHP");
    l.monsterBar = worldOf(s, "EnemyHP");
    l.heroGauge = worldOf(s, "PlayerGacha gauge");
    l.bgScale = s.Find("BackGround")->transform().localScale();
    l.fieldHudScale = s.Find("FieldHud")->transform().localScale();
    l.bannerHeight = s.Find("BannerArea")->transform().rect().sizeDelta.y;
    l.menuBarY = s.Find("MenuBar")->transform().rect().anchoredPosition.y;
    return l;
}

std::string describe(const Layout& l) {
    // (only the values a reader needs to see which part moved)
    auto v = [](Vector3 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; };
    return "code " + std::to_string(l.code) + " camera " + std::to_string(l.cameraSize) + " hero " +
           v(l.hero) + " monster " + v(l.monster) + " hero bar " + v(l.heroBar) + " banner " +
           std::to_string(l.bannerHeight) + " menu bar " + std::to_string(l.menuBarY);
}

// A scene with the game state and one UI object carrying adapter A (its six values 101 … 106), created
// together the way the game's scene is loaded.
template <class A> struct OneAdapter {
    // Declared first so that the engine is destroyed last; the two pointers below point into its
    // scene.
    HeadlessEngine h;
    A* adapter = nullptr;
    GameObject* object = nullptr;
    // The density is set once the engine exists but before the objects are loaded, so the adapter
    // finds it at its first layout. Zero stands for an unknown density.
    OneAdapter(int w, int hgt, float dpi) : h(1, w, hgt) {
        Screen::setDpi(dpi);
        Scene& s = h.scene();
        // Nothing is laid out until EndLoad, which lets the rectangle and the six values be filled
        // in after the component is added. When it returns the adapter has done its work, so the
        // tests read the result without stepping a frame.
        s.BeginLoad();
        s.CreateObject("GameManager").AddComponent<GameManager>();
        object = &s.CreateObject("Bar", nullptr, true);
        // Starting values the tests can recognise: a y of 301 means 101 was added to 200, and a
        // width still at 600 means it was left alone.
        object->transform().rect().anchoredPosition = {0, 200};
        object->transform().rect().sizeDelta = {600, 10};
        adapter = &object->AddComponent<A>();
        adapter->rate_16_9 = 101, adapter->rate_18_9 = 102, adapter->rate_19_9 = 103;
        adapter->rate_21_9 = 104, adapter->rate_10_16 = 105, adapter->rate_3_4 = 106;
        s.EndLoad();
    }
    RectTransform& rect() { return object->transform().rect(); }
};
} // namespace

TEST(AspectLayout, EachShapeGetsItsCameraAndKeepsTheFightersAndTheirBarsInTheField) {
    struct Case {
        int width, height, code;
        float cameraSize;
    };
    // The camera size follows the shape and not the pixel count. 1080 x 2340 counts as 9:19 and
    // gets 1140, half of 2280, and 1600 x 2560 gets the same 960 as 1200 x 1920.
    const Case cases[] = {
        {1080, 1920, Game_Parameter::RATIO9_16, 960},  {1080, 2160, Game_Parameter::RATIO9_18, 1080},
        {1080, 2280, Game_Parameter::RATIO9_19, 1140}, {1080, 2340, Game_Parameter::RATIO9_19, 1140},
        {1080, 2520, Game_Parameter::RATIO9_21, 1260}, {1200, 1920, Game_Parameter::RATIO10_16, 960},
        {1600, 2560, Game_Parameter::RATIO10_16, 960}, {1440, 1920, Game_Parameter::RATIO3_4, 960},
        {1536, 2048, Game_Parameter::RATIO3_4, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        GameFixture g(ScreenSize{c.width, c.height});
        g.frames(1);
        const Layout l = layoutOf(g);
        EXPECT_EQ(l.code, c.code);
        EXPECT_FLOAT_EQ(l.cameraSize, c.cameraSize);
        EXPECT_EQ(l.viewport, (Rect{0, 0, 1, 1})) << "an upright screen keeps all of itself";

        // The monster and the hero stand whole inside the view, clear of its sides.
        const Rect view = Camera::main()->worldRect();
        for (const char* name : {"Player", "Enemy"}) {
            auto* sr = g.scene().Find(name)->GetComponent<SpriteRenderer>();
            const Bounds b = sr->bounds();
            // The whole sprite is measured, not just its centre, and must keep 40 world units from
            // either side.
            EXPECT_GE(b.min().x, view.x + 40) << name;
            EXPECT_LE(b.max().x, view.x + view.width - 40) << name;
        }
        // The bars and the gauge stay with their fighters whatever the camera shows.
        EXPECT_NEAR(l.heroGauge.x, l.hero.x, 1);
        EXPECT_NEAR(l.monsterBar.x, l.monster.x, 1);
        // The hero's bar has one fixed height in the world on every shape. Sideways it may stand
        // up to 40 units off the hero, while the gauge and the monster's bar are held to 1.
        EXPECT_NEAR(l.heroBar.y, 520, 1);
        EXPECT_NEAR(l.heroBar.x, l.hero.x, 40);
        // The background covers the whole view.
        const Bounds bg = g.scene().Find("BackGround")->GetComponent<SpriteRenderer>()->bounds();
        EXPECT_LE(bg.min().x, view.x + 0.5f);
        EXPECT_GE(bg.max().x, view.x + view.width - 0.5f);
        EXPECT_LE(bg.min().y, view.y + 0.5f);
        EXPECT_GE(bg.max().y, view.y + view.height - 0.5f);
        // No density known: the banner's strip has the shape's height, the menu bar stands on it.
        EXPECT_FLOAT_EQ(l.bannerHeight, 145);
        EXPECT_FLOAT_EQ(l.menuBarY, 145);
    }
}

TEST(AspectLayout, TheFooterMakesRoomForTheBannerOfTheScreenOrTakesTheShapesHeight) {
    struct Case {
        int width, height;
        float dpi, height_out;
    };
    // The units in these notes are pixels x 160 / dpi: 1920 at 480 dpi is 640, 1920 at 320 is 960
    // and 800 at 320 is 400. With a density known, the height comes from the banner for that many
    // units; with 0, from the adapter's own values. The 105 of the first case is therefore a
    // banner's strip, while that of the last is the 10:16 value.
    for (auto c : {Case{1080, 1920, 480, 105}, // 640 units high: a 50 banner
                   Case{1080, 1920, 320, 145}, // 960: 70
                   Case{480, 800, 320, 69},    // 400: 32
                   Case{1080, 1920, 0, 101},   // no density: the 9:16 value
                   Case{1080, 2520, 0, 104}, Case{1440, 1920, 0, 106}, Case{1200, 1920, 0, 105}}) {
        SCOPED_TRACE(std::to_string(c.height) + " px at " + std::to_string(c.dpi) + " dpi");
        OneAdapter<AspectFooter> f(c.width, c.height, c.dpi);
        EXPECT_FLOAT_EQ(f.rect().sizeDelta.y, c.height_out);
        EXPECT_FLOAT_EQ(f.rect().sizeDelta.x, 600) << "the width is kept";
    }
}

TEST(AspectLayout, TheMenuFooterMovesOnlyOnTallScreens) {
    struct Case {
        int width, height;
        float dpi, y;
    };
    // The same units decide here: 2520 px at 320 dpi is 1260 and moves by the 9:21 value, while
    // 1280 px at 320 is 640 and stays, just like 1920 at 480. With no density the footer moves by
    // the shape's value.
    for (auto c : {Case{1080, 1920, 320, 200 + 101}, // 960 units high: moves by the shape's value
                   Case{1080, 2520, 320, 200 + 104}, Case{1080, 1920, 0, 200 + 101},
                   Case{1080, 1920, 480, 200}, // 640 units: stays where the scene put it
                   Case{720, 1280, 320, 200}}) {
        SCOPED_TRACE(std::to_string(c.height) + " px at " + std::to_string(c.dpi) + " dpi");
        OneAdapter<AspectMenuFooter> f(c.width, c.height, c.dpi);
        EXPECT_FLOAT_EQ(f.rect().anchoredPosition.y, c.y);
    }
}

TEST(AspectLayout, CalcAspectLetterboxesANarrowerScreenAndPillarboxesAWiderOne) {
    struct Case {
        int width, height;
        float x, y;
        Rect viewport;
    };
    // The viewport is a share of the screen, centred. 1080 x 1920 is 0.5625 wide for its height;
    // held to 3:4 (0.75) it keeps 0.5625 / 0.75 = 0.75 of the height, with 0.125 left above and
    // below. 1920 x 1080 held to 3:4 keeps 0.75 / 1.7778 = 0.421875 of the width, with 0.2890625
    // on either side.
    for (auto c : {Case{1080, 1920, 3, 4, {0, 0.125f, 1, 0.75f}}, Case{1536, 2048, 3, 4, {0, 0, 1, 1}},
                   Case{1440, 1920, 9, 16, {0.125f, 0, 0.75f, 1}}, Case{1920, 1080, 16, 9, {0, 0, 1, 1}},
                   Case{1920, 1080, 3, 4, {0.2890625f, 0, 0.421875f, 1}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Made for its screen size alone: calcAspect is given just the wanted ratio and takes the
        // size from the current screen.
        HeadlessEngine h(1, c.width, c.height);
        const Rect r = CameraConfig::calcAspect(c.x, c.y);
        EXPECT_NEAR(r.x, c.viewport.x, 1e-5);
        EXPECT_NEAR(r.y, c.viewport.y, 1e-5);
        EXPECT_NEAR(r.width, c.viewport.width, 1e-5);
        EXPECT_NEAR(r.height, c.viewport.height, 1e-5);
    }
}

TEST(AspectLayout, AResizeLaysOutAgainAsAFreshStartInTheNewShapeAndBack) {
    // One game at a time: the game state and the camera are the scene's singletons.
    auto fresh = [](int w, int h) {
        GameFixture g(ScreenSize{w, h});
        g.frames(1);
        return layoutOf(g);
    };
    // All three references are taken before the long-lived game below is built; each fixture is
    // gone once its layout has been returned by value.
    const Layout fresh21 = fresh(1080, 2520);
    const Layout freshWide = fresh(1920, 1080);
    const Layout fresh16 = fresh(1080, 1920);

    GameFixture g; // 9:16
    g.frames(1);
    // Two fresh starts must agree exactly before a resized game can be compared with one, so the
    // test stops here if they do not.
    ASSERT_EQ(layoutOf(g), fresh16);
    auto& watcher = *g.scene().FindObjectOfType<ScreenShapeWatcher>();
    EXPECT_EQ(watcher.relayouts, 0);

    // Changes the size and nothing else. The watcher has to notice it and lay the scene out again
    // within the single frame that follows.
    Screen::setSize(1080, 2520);
    g.frames(1);
    EXPECT_EQ(layoutOf(g), fresh21) << describe(layoutOf(g)) << "\n" << describe(fresh21);
    EXPECT_EQ(watcher.relayouts, 1);

    Screen::setSize(1080, 1920);
    g.frames(1);
    EXPECT_EQ(layoutOf(g), fresh16) << describe(layoutOf(g)) << "\n" << describe(fresh16);
    EXPECT_EQ(watcher.relayouts, 2);

    // Half the size, the same shape: laid out once, nothing moves.
    Screen::setSize(540, 960);
    // Several frames, to show that the count stays at 2 and does not creep up while the new size
    // stands.
    g.frames(3);
    EXPECT_EQ(watcher.relayouts, 2);
    EXPECT_EQ(layoutOf(g), fresh16);

    // Full screen on a wide monitor: held to 3:4 with bars beside, as a fresh start there.
    Screen::setSize(1920, 1080);
    g.frames(1);
    EXPECT_EQ(layoutOf(g), freshWide) << describe(layoutOf(g)) << "\n" << describe(freshWide);
    // A landscape screen has no code of its own: it takes the 3:4 one, and its viewport is the
    // 0.421875 worked out in the calcAspect test.
    EXPECT_EQ(freshWide.code, Game_Parameter::RATIO3_4);
    EXPECT_NEAR(freshWide.viewport.width, 0.421875f, 1e-5);
}

TEST(AspectLayout, TheFightersStrikeFromTheirNewPlaceAfterAShapeChange) {
    GameFixture g(ScreenSize{1080, 1920});
    g.frames(1);
    Screen::setSize(1440, 1920);
    g.frames(1);
    // Read after the relayout, so this is the hero's place on 3:4. Had the attack kept the spot
    // from the 9:16 start, he would come back there and the last check would catch it.
    const float heroX = g.hero().transform().position().x;
    EXPECT_FLOAT_EQ(heroX, 310);
    g.hero().tapAttack();
    // One second leaves time for the lunge to go out and come back.
    g.advanceSeconds(1);
    EXPECT_FLOAT_EQ(g.hero().transform().position().x, heroX) << "the lunge returns to the hero's spot";
}

TEST(AspectLayout, EveryCodeSelectsItsOperationAndAnUnknownOneThe916) {
    struct Case {
        int code;
        float height;
    };
    OneAdapter<AspectSizeUI> f(1080, 1920, 0);
    GameManager& gm = *GameManager::Instance();
    // The codes are not in the order of the shapes: 0 to 3 run from 9:16 to 9:21, then 11 is 10:16
    // and 10 is 3:4. Neither 7 nor -1 is a code, and both fall back to the 9:16 value.
    for (auto [code, height] :
         {Case{0, 101}, {1, 102}, {2, 103}, {3, 104}, {11, 105}, {10, 106}, {7, 101}, {-1, 101}}) {
        gm.aspect_ratio = code;
        // Called directly, with no frame in between that could set the code from the real screen
        // again. The same object is adapted eight times, so this also shows that the height is
        // replaced and not added to.
        f.adapter->adapt();
        EXPECT_FLOAT_EQ(f.rect().sizeDelta.y, height) << "code " << code;
        EXPECT_FLOAT_EQ(f.rect().sizeDelta.x, 600) << "the width is kept";
    }
}

TEST(AspectLayout, APositionAdapterSetsTheWholePlaceOnTheFlat) {
    HeadlessEngine h(1, 1080, 2520);
    Scene& s = h.scene();
    s.BeginLoad();
    s.CreateObject("GameManager").AddComponent<GameManager>();
    GameObject& o = s.CreateObject("Thing");
    // All three numbers differ from the expected ones, so the checks show the old place is
    // replaced rather than shifted, and that z goes from 7 to 0.
    o.transform().setLocalPosition({5, 6, 7});
    auto& a = o.AddComponent<AspectPosition>();
    // Given as well as the 9:21 value so that picking the wrong shape would show up as (1, 2).
    a.rate_16_9 = {1, 2};
    a.rate_21_9 = {-30, 40};
    s.EndLoad();
    const Vector3 p = o.transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, -30);
    EXPECT_FLOAT_EQ(p.y, 40);
    EXPECT_FLOAT_EQ(p.z, 0);
}
