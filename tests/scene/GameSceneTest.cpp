/*
 * Builds the real game scene at nine screen sizes, opens its windows together and checks that what
 * they draw stays inside the canvas. Each active graphic is matched to a name in kChecked through
 * its parents, and its screen rectangle is compared with the canvas's pixel rectangle. A count for
 * each name then shows that every listed part was really measured. The order matters: windows are
 * opened and the gacha show is brought to its result before anything is measured.
 */
#include "gacha/GachaAnimManager.h"
#include "game/KyouseiTenseiButton.h"
#include "platform/render/Canvas.h"
#include "platform/render/Graphic.h"
#include "platform/ui/Button.h"
#include "services/ShareSheet.h"
#include "tests/scene/GameFixture.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {
// The windows and bars of the screen, each checked with everything drawn inside it.
const char* const kChecked[] = {
    "TutorialWindow",
    "TenseiWindow",
    "KyouseiTenseiWindow",
    "TenseiBonusWindow",
    "PresentWindow",
    "ResultCanvas",
    "StageCounter",
    "DiamondCounter",
    "Level",
    "ExpBarFrame",
    "PlayerHP",
    "PlayerHPText",
    "PlayerHPSlash",
    "PlayerMaxHPText",
    "EnemyHP",
    "PlayerGacha gauge",
    "EnemyGacha gauge",
    "SkillButton",
    "SkillGauge",
    "AutoButton",
    "KyouseiTensei",
    "ShareButton",
    "PrivacyPolicyButton",
    "ShareWindow",
};

// Walks from the object up through its parents and returns the first listed name it meets, so with
// one listed object inside another the inner one gets the graphic. Null means the graphic belongs
// to no checked part and is passed over.
const char* checkedRootOf(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        for (const char* name : kChecked)
            if (p->name == name) return name;
    return nullptr;
}

// Puts each parent's name in front while climbing, so a child B of A reads "A/B" in a failure
// message.
std::string pathOf(const GameObject& o) {
    std::string s = o.name;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        s = p->name + "/" + s;
    return s;
}
} // namespace

TEST(GameScene, EveryWindowAndBarStaysOnTheCanvasOnEveryScreenShape) {
    struct Case {
        int width, height;
    };
    // 9:16, 9:18, 9:19, 9:19.5, 9:20, 9:21, 10:16, 3:4 and a landscape window.
    for (auto [w, h] : {Case{1080, 1920},
                        {1080, 2160},
                        {1080, 2280},
                        {1080, 2340},
                        {1080, 2400},
                        {1080, 2520},
                        {1200, 1920},
                        {1536, 2048},
                        {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        GameFixture g(ScreenSize{w, h});
        g.frames(1);
        // Every window at once: the tutorial is open on a new game; the gacha shows its result.
        g.hero().tensei_window->SetActive(true);
        g.scene().FindObjectOfType<KyouseiTenseiButton>()->window->SetActive(true);
        g.manager().TenseiBonusWindow->SetActive(true);
        g.manager().present_window->SetActive(true);
        // The share and privacy buttons stand in the options window.
        g.scene().Find("OptionTab")->GetComponent<Button>()->Press();
        g.scene().FindObjectOfType<ShareSheet>(true)->window->SetActive(true);
        auto* gacha = g.scene().FindObjectOfType<GachaAnimManager>(true);
        gacha->gameObject().SetActive(true);
        g.frames(1);
        g.engine().backend().tap({w * 0.5f, 10}); // skips the show to its result
        g.advanceSeconds(5);
        // Stops here if the show has not reached its result, since the rectangles below would then
        // be those of another stage.
        ASSERT_TRUE(gacha->next_button->gameObject().activeInHierarchy());

        std::map<std::string, int> seen;
        for (Graphic* graphic : g.scene().FindObjectsOfType<Graphic>()) {
            const char* root = checkedRootOf(graphic->gameObject());
            if (!root || !graphic->canvas()) continue;
            ++seen[root];
            const Rect screen = graphic->canvas()->pixelRect();
            const Rect r = graphic->screenRect();
            // Half a pixel of slack allows for rounding: on a screen 1080 wide starting at 0, a
            // right edge at 1080.5 passes and one at 1081 fails.
            EXPECT_TRUE(r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f &&
                        r.x + r.width <= screen.x + screen.width + 0.5f &&
                        r.y + r.height <= screen.y + screen.height + 0.5f)
                << pathOf(graphic->gameObject()) << " spans x " << r.x << ".." << r.x + r.width << ", y "
                << r.y << ".." << r.y + r.height << " on a " << screen.width << " x " << screen.height
                << " screen";
        }
        // A name that was never met reads as 0 from the map, so a renamed, closed or empty part
        // fails here instead of going unchecked.
        for (const char* name : kChecked)
            EXPECT_GT(seen[name], 0) << name << " is not on screen";
    }
}
