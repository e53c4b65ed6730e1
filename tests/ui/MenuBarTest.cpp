/*
 * Runs the whole game in a MenuFixture, presses menu tabs with simulated taps and checks which
 * window is active afterwards and which tab can be pressed. The fixture's open() taps a tab, waits
 * half a second for the slide and hands back the window, so the tests see settled windows unless
 * they step single frames themselves. Later tests check the links the gacha show holds to the
 * windows, and the layout on several screen shapes.
 */
#include "battle/EffectManager.h"
#include "gacha/GachaAnimManager.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/render/CanvasGroup.h"
#include "platform/ui/Button.h"
#include "tests/ui/MenuFixture.h"
#include "ui/ClosableWindow.h"
#include "ui/WindowStack.h"
#include <gtest/gtest.h>

TEST(MenuBar, ATabOpensItsWindowAndClosesTheOthersAndASecondPressDoesNothing) {
    MenuFixture g;
    g.frames(1);
    GameObject& status = g.open("StatusTab", "StatusWindow");
    EXPECT_TRUE(status.activeSelf());
    EXPECT_EQ(status.transform().anchoredPosition().x, 0) << "slid into the middle";
    Button& statusTab = *g.object("StatusTab").GetComponent<Button>();
    // The tab of the open window is switched off, which is why the second press below has no
    // effect; it becomes pressable again once another window takes over.
    EXPECT_FALSE(statusTab.interactable());

    g.click("StatusTab"); // pressed again: nothing
    // click() runs only two frames, so a slide started by mistake could still look harmless; after
    // half a second it would show.
    g.advanceSeconds(0.5f);
    EXPECT_TRUE(status.activeSelf());
    EXPECT_EQ(status.transform().anchoredPosition().x, 0);

    GameObject& souls = g.open("SoulTab", "SoulListWindow");
    EXPECT_TRUE(souls.activeSelf());
    EXPECT_FALSE(status.activeSelf());
    EXPECT_TRUE(statusTab.interactable());
    EXPECT_FALSE(g.object("SoulTab").GetComponent<Button>()->interactable());
    GameObject& options = g.open("OptionTab", "OptionsWindow");
    EXPECT_TRUE(options.activeSelf());
    EXPECT_FALSE(souls.activeSelf());
}

TEST(MenuBar, EscapeSlidesTheWindowAwayAndItsTabCanBePressedAgain) {
    MenuFixture g;
    g.frames(1);
    GameObject& w = g.open("SoulTab", "SoulListWindow");
    ASSERT_EQ(WindowStack::Instance()->top()->gameObject().name, "SoulListWindow");
    // The key is only queued here and takes effect in the frame that follows, where the window is
    // still active because it is sliding.
    Input::queueKey(Key::Escape);
    g.frames(1);
    EXPECT_TRUE(w.activeSelf()) << "sliding out";
    g.advanceSeconds(0.5f);
    EXPECT_FALSE(w.activeSelf());
    g.frames(1);
    EXPECT_TRUE(g.object("SoulTab").GetComponent<Button>()->interactable());
    g.open("SoulTab", "SoulListWindow");
    EXPECT_TRUE(w.activeSelf());
}

TEST(MenuBar, AnOpenWindowKeepsTheBattleFromTakingTapsButTheTabsStillWork) {
    MenuFixture g;
    g.frames(1);
    // The tutorial window is up from the start, so it is put away to leave the status window as
    // the one that holds back the taps.
    g.hero().tutorial_window->SetActive(false);
    g.open("StatusTab", "StatusWindow");
    auto* fx = g.scene().FindObjectOfType<EffectManager>();
    const int before = fx->taps;
    for (Vector2 at : {Vector2{20, Screen::height() * 0.5f}, GameScene::battleFieldPoint()}) {
        g.engine().backend().tap(at);
        g.frames(2);
    }
    EXPECT_EQ(fx->taps, before);
    g.open("OptionTab", "OptionsWindow");
    EXPECT_TRUE(g.object("OptionsWindow").activeSelf());
}

TEST(MenuBar, TheGachaShowKnowsTheMenuWindowsAndThePopUpLayer) {
    MenuFixture g;
    g.frames(1);
    auto* show = g.scene().FindObjectOfType<GachaAnimManager>(true);
    EXPECT_EQ(show->soul_list_window.get(), &g.object("SoulListWindow"));
    EXPECT_EQ(show->status_window.get(), &g.object("StatusWindow"));
    // Must stop the test when unset: a null popup_canvas would equal the null result of a parent
    // without a CanvasGroup, and the next check would pass for nothing.
    ASSERT_TRUE(show->popup_canvas);
    EXPECT_TRUE(g.object("SoulListWindow").transform().parent()->gameObject().GetComponent<CanvasGroup>() ==
                show->popup_canvas.get());
}

TEST(MenuBar, EveryMenuWindowAndTheBarStayOnTheScreenOnEveryShape) {
    struct Case {
        int width, height;
    };
    // 9:16, 9:18, 9:19, 9:21, 10:16 and 3:4.
    for (auto [w, h] :
         {Case{1080, 1920}, {1080, 2160}, {1080, 2280}, {1080, 2520}, {1200, 1920}, {1440, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        MenuFixture g(ScreenSize{w, h});
        g.frames(1);
        // Two changes of life leave souls -1 and 0 behind, so the soul list has filled rows to
        // measure.
        liveAs(g, {0, 3});
        const std::pair<const char*, const char*> windows[] = {
            {"StatusTab", "StatusWindow"}, {"SoulTab", "SoulListWindow"}, {"OptionTab", "OptionsWindow"}};
        for (auto [tab, name] : windows) {
            GameObject& window = g.open(tab, name);
            int seen = 0;
            std::vector<Graphic*> graphics;
            window.GetComponentsInChildren<Graphic>(graphics);
            g.object("MenuBar").GetComponentsInChildren<Graphic>(graphics);
            for (Graphic* graphic : graphics) {
                // The sheet behind the window covers the screen on purpose.
                if (graphic->gameObject().name == "Blocker" || !graphic->canvas()) continue;
                // Counts only the graphics really measured, so the check after the loop fails if
                // nearly everything was skipped.
                ++seen;
                const Rect screen = graphic->canvas()->pixelRect();
                const Rect r = graphic->screenRect();
                // Half a pixel of slack absorbs rounding: on a canvas from 0 to 1080, a right edge
                // at 1080.5 passes and one at 1080.6 fails.
                EXPECT_TRUE(r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f &&
                            r.x + r.width <= screen.x + screen.width + 0.5f &&
                            r.y + r.height <= screen.y + screen.height + 0.5f)
                    << name << ": " << graphic->gameObject().name << " spans x " << r.x << ".."
                    << r.x + r.width << ", y " << r.y << ".." << r.y + r.height;
            }
            EXPECT_GT(seen, 20) << name;
        }
    }
}
