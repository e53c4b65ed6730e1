/*
 * Fills the roster, opens the soul list and checks its rows, sorting, limit breaks and scrolling.
 * GameManager's soul_list keeps the souls by id, sort_soul keeps the ids in display order, and a
 * fixed set of nine row objects in InfiniteScroll shows a stretch of that order. A row is
 * therefore found by its place in sort_soul, not by its id. Most rosters come from liveAs(), which
 * has to run before the window is opened and the rows are picked up.
 */
#include "battle/SoulController.h"
#include "game/GenkaitoppaButton.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/ui/MenuFixture.h"
#include "ui/CharactorItem.h"
#include "ui/InfiniteScroll.h"
#include "ui/soulSortDropDown.h"
#include <gtest/gtest.h>

namespace {
InfiniteScroll& listOf(MenuFixture& g) {
    return *g.scene().FindObjectOfType<InfiniteScroll>(true);
}
// The visible rows' items by the index they show.
std::map<int, CharactorItem*> rows(MenuFixture& g) {
    // Keyed by place in the sorted list, so rows(g)[1] is the second entry of sort_soul. Asking
    // for a place that is not on show makes the map add a null pointer, so callers must use
    // indices that are visible.
    std::map<int, CharactorItem*> out;
    // Unused row objects stay in itemList but are inactive, so they are left out here.
    for (auto& r : listOf(g).itemList)
        if (r->activeInHierarchy())
            if (auto* item = r->GetComponentInChildren<CharactorItem>()) out[item->cnt] = item;
    return out;
}
std::string text(const Ref<Text>& t) {
    return t->getText();
}
} // namespace

TEST(SoulList, AnEmptyRosterShowsNoRowAndAHeaderOfNought) {
    MenuFixture g;
    g.frames(1);
    GameObject& w = g.open("SoulTab", "SoulListWindow");
    EXPECT_EQ(g.under(w, "SoulList/Count").GetComponent<Text>()->getText(), "0 / 100");
    EXPECT_TRUE(g.manager().sort_soul.empty());
    // The nine row objects exist even without souls; they are merely hidden, and the content
    // height of 0 leaves nothing to scroll.
    EXPECT_EQ(listOf(g).itemList.size(), 9u);
    EXPECT_TRUE(rows(g).empty());
    EXPECT_EQ(listOf(g).transform().rect().sizeDelta.y, 0);
}

TEST(SoulList, RowsShowEachSoulAndTheHerosOwnRowShowsItsLiveValues) {
    MenuFixture g;
    g.frames(1);
    liveAs(g, {0, 3, 0}); // souls -1, 0, 3; the hero plays 0 again, one limit break up
    GameManager& gm = g.manager();
    // Raised on the hero alone, so the row can read LV 10 only if it takes its values from the
    // hero and not from the stored soul.
    g.hero().status.level = 10; // the soul of 0 still says level 1
    ASSERT_EQ(gm.soul_list[0]->status.level, 1);
    GameObject& w = g.open("SoulTab", "SoulListWindow");
    EXPECT_EQ(g.under(w, "SoulList/Count").GetComponent<Text>()->getText(), "3 / 100");
    EXPECT_EQ(gm.sort_soul, (std::vector<int>{-1, 0, 3}));
    auto shown = rows(g);
    ASSERT_EQ(shown.size(), 3u) << "rows past the last soul are hidden";

    // Index 1 because sort_soul is -1, 0, 3 and the hero is playing 0.
    CharactorItem& hero = *shown[1];
    EXPECT_TRUE(hero.now_playing->activeSelf());
    EXPECT_EQ(text(hero.lv), "LV 10");
    // The name stands 22 units further right than in the first row, which has no limit break: -34
    // against -56.
    EXPECT_EQ(hero.name->transform().anchoredPosition(), (Vector2{-34, 42}));
    EXPECT_EQ(text(hero.break_through), "+1");
    EXPECT_TRUE(hero.break_through->gameObject().activeSelf());
    EXPECT_FALSE(hero.toppa_button->available()) << "the hero's own row is broken through the hero";

    CharactorItem& first = *shown[0];
    const Chara_Status& s = gm.soul_list[-1]->status;
    EXPECT_FALSE(first.now_playing->activeSelf());
    EXPECT_EQ(text(first.lv), "LV " + std::to_string(s.level));
    EXPECT_EQ(text(first.name), s.name);
    EXPECT_EQ(first.name->transform().anchoredPosition(), (Vector2{-56, 42}));
    EXPECT_EQ(text(first.atk), "ATK:" + NumberFormat::general(s.getAtkGenkai()) + " + " +
                                   std::to_string(gm.passive_skill_atk));
    EXPECT_EQ(text(first.spd), "SPD:" + NumberFormat::fixed(s.spd, 1) + " - 0.00 秒");
    EXPECT_EQ(text(first.passive), "全員のSPDを-0.00秒(最大-3秒）");
    EXPECT_EQ(text(first.passive_next), "(Next: SPD -0.03秒)");
    EXPECT_FALSE(first.break_through->gameObject().activeSelf()) << "no limit break yet: no +0";
    EXPECT_TRUE(first.tog->isOn());
    // Star i is lit up to and including the rarity, so rarity 0 shows one star and rarity 2 shows
    // three.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(first.stars[i]->activeSelf(), i <= s.rare) << "star " << i;
}

TEST(SoulList, TheEnableSwitchHidesTheSoulsFigureAndAsksForASoulSave) {
    MenuFixture g;
    g.frames(1);
    liveAs(g, {0});
    g.open("SoulTab", "SoulListWindow");
    CharactorItem& row = *rows(g)[0];
    // An extra frame lets a save asked for earlier be finished, so the request tested below can
    // only come from the tap.
    g.frames(1); // nothing waits to be written
    ASSERT_FALSE(g.save().is_soul_save);
    g.click(row.tog->gameObject());
    EXPECT_FALSE(g.manager().soul_list[-1]->status.enabled);
    EXPECT_FALSE(row.tog->isOn());
    const auto soulFile = g.dataDir() / "0003.kvf";
    // click() runs two frames, by which time the request has been carried out; that is why the
    // file is checked and not the is_soul_save flag.
    EXPECT_TRUE(std::filesystem::exists(soulFile)) << "written after the frame that asked";
}

TEST(SoulList, SortsByEachOfTheFifteenChoicesKeepingTiesInTheOrderObtained) {
    MenuFixture g;
    g.frames(1);
    GameManager& gm = g.manager();
    // The hero ends as 7, which has no soul in the list yet, so none of the four records below is
    // replaced by the hero's live values.
    liveAs(g, {0, 3, 10, 7});
    // Made-up records with ties in most keys: id, rare, level, atk, def, mhp, spd, limit breaks (the
    // values with limit breaks grow 1 % a break, rounded up: soul -1's DEF 3 counts as 4).
    struct Rec {
        int id, rare, level;
        double atk, def, hp;
        float spd;
        int bt;
    };
    // Ties follow the limit breaks too: soul 3's DEF 1 with four breaks is 1.04, rounded up to 2,
    // equal to soul 10's DEF 2.
    for (auto r : {Rec{-1, 2, 5, 10, 3, 50, 2.5f, 1},
                   {0, 1, 5, 30, 3, 80, 3.0f, 0},
                   {3, 2, 9, 20, 1, 50, 2.5f, 4},
                   {10, 0, 1, 30, 2, 20, 4.0f, 0}}) {
        Chara_Status& cs = gm.soul_list[r.id]->status;
        cs.rare = r.rare, cs.level = r.level, cs.atk = r.atk, cs.def = r.def, cs.max_hp = r.hp,
        cs.spd = r.spd;
        cs.break_through = r.bt;
    }
    struct Case {
        int value;
        std::vector<int> order;
    };
    // Values 1 to 14 come in pairs, upward then downward, over rarity, level, ATK, DEF, HP, SPD
    // and limit breaks; 0 and 15 give the order obtained. Downward is not upward reversed, because
    // ties keep their order: souls 3 and 10 tie on DEF and stand as 3, 10 under both 7 and 8.
    const Case cases[] = {
        {0, {-1, 0, 3, 10}},  {1, {10, 0, -1, 3}},  {2, {-1, 3, 0, 10}},  {3, {10, -1, 0, 3}},
        {4, {3, -1, 0, 10}},  {5, {-1, 3, 0, 10}},  {6, {0, 10, 3, -1}},  {7, {3, 10, 0, -1}},
        {8, {-1, 0, 3, 10}},  {9, {10, -1, 3, 0}},  {10, {0, 3, -1, 10}}, {11, {-1, 3, 0, 10}},
        {12, {10, 0, -1, 3}}, {13, {0, 10, -1, 3}}, {14, {3, -1, 0, 10}}, {15, {-1, 0, 3, 10}},
        {0, {-1, 0, 3, 10}},
    };
    GameObject& w = g.open("SoulTab", "SoulListWindow");
    auto& sorter = *g.under(w, "SortDropdown").GetComponent<soulSortDropDown>();
    EXPECT_EQ(soulSortDropDown::labels().size(), 15u);
    for (const Case& c : cases) {
        // Sets the choice and reloads by hand, which tests the sorting apart from the dropdown.
        sorter.num = c.value;
        sorter.reloadList();
        EXPECT_EQ(gm.sort_soul, c.order) << "value " << c.value;
    }
    // Through the dropdown itself: the level, highest first; the list starts again from the top.
    auto& dropdown = *g.under(w, "SortDropdown").GetComponent<Dropdown>();
    g.click(dropdown.gameObject());
    ASSERT_TRUE(dropdown.isExpanded());
    g.frames(1);
    EXPECT_FALSE(dropdown.list()->GetComponent<Canvas>()->overrideSorting) << "drawn in its canvas's order";
    // An entry's object name holds its index and its label, so the path is put together from the
    // same labels the dropdown shows.
    g.click(g.under(*dropdown.list(), "Viewport/Content/Item 4: " + soulSortDropDown::labels()[4]));
    EXPECT_EQ(sorter.num, 4);
    // The last case above left the order obtained, so this change comes from the picked entry;
    // soul 3 leads with level 9.
    EXPECT_EQ(gm.sort_soul, (std::vector<int>{3, -1, 0, 10}));
    EXPECT_EQ(rows(g)[0]->cs->id, 3);
}

TEST(SoulList, TheHerosOwnSoulSortsByTheHerosLimitBreaks) {
    MenuFixture g;
    g.frames(1);
    liveAs(g, {0, 3, 0}); // souls -1, 0, 3; the hero is 0 with one limit break
    GameManager& gm = g.manager();
    // Set between the hero's 5 and soul 0's older count of 1: were the stored count used, soul 3
    // would come first.
    gm.soul_list[3]->status.break_through = 2;
    g.hero().status.break_through = 5;
    GameObject& w = g.open("SoulTab", "SoulListWindow");
    auto& sorter = *g.under(w, "SortDropdown").GetComponent<soulSortDropDown>();
    sorter.num = 14;
    sorter.reloadList();
    EXPECT_EQ(gm.sort_soul, (std::vector<int>{0, 3, -1}));
    // The hero's count has also reached the stored soul by now, not just the sorting.
    EXPECT_EQ(gm.soul_list[0]->status.break_through, 5);
}

TEST(SoulList, ALimitBreakFromARowCostsTenAndRefreshesTheRows) {
    MenuFixture g;
    g.frames(1);
    liveAs(g, {0, 3});
    GameManager& gm = g.manager();
    // Pays for one limit break at 10 and leaves 5, too few for a second.
    gm.diamond_num = 15;
    g.open("SoulTab", "SoulListWindow");
    // The hero is playing 3, so soul 0 is an ordinary row with a usable button; the hero's own row
    // offers none.
    CharactorItem& row = *rows(g)[1]; // soul 0, an attack skill
    ASSERT_EQ(row.cs->id, 0);
    g.frames(1);
    ASSERT_TRUE(row.toppa_button->button->interactable());
    const int atk = gm.passive_skill_atk;
    g.click(row.toppa_button->gameObject());
    EXPECT_EQ(gm.diamond_num, 5);
    EXPECT_EQ(gm.soul_list[0]->status.break_through, 1);
    EXPECT_EQ(gm.passive_skill_atk, atk + 1);
    // Read from the same row without reopening the window, which shows that the limit break itself
    // refreshes the texts.
    EXPECT_EQ(row.break_through->getText(), "+1");
    EXPECT_TRUE(row.break_through->gameObject().activeSelf());
    EXPECT_EQ(row.passive->getText(), "全員のATKを+2");
    EXPECT_EQ(row.atk->getText(), "ATK:" + NumberFormat::general(gm.soul_list[0]->status.getAtkGenkai()) +
                                      " + " + std::to_string(gm.passive_skill_atk));
    g.frames(1);
    EXPECT_FALSE(row.toppa_button->button->interactable()) << "5 diamonds buy nothing";
    EXPECT_TRUE(std::filesystem::exists(g.dataDir() / "0003.kvf"));
}

TEST(SoulList, TheWheelAndADragScrollAHundredSoulsWithNineRows) {
    MenuFixture g;
    g.frames(1);
    GameManager& gm = g.manager();
    const Chara_Status& base = g.hero().status;
    // A hundred copies of the hero's status, each under its own id, far more than the nine rows
    // can show at once.
    for (int id = 1000; id < 1100; ++id) {
        Chara_Status cs = base;
        cs.id = id;
        gm.setNewSoul(id, cs);
    }
    GameObject& w = g.open("SoulTab", "SoulListWindow");
    GameObject& view = g.under(w, "ScrollView");
    const Rect r = view.GetComponent<Graphic>()->screenRect();
    const Vector2 middle{r.x + r.width / 2, r.y + r.height / 2};
    // The pointer must be over the list before the wheel turns, so that the list is what receives
    // it.
    Input::setMousePosition(middle);
    for (int i = 0; i < 30; ++i) {
        Input::queueWheel(-1);
        g.frames(1);
    }
    InfiniteScroll& list = listOf(g);
    EXPECT_GT(list.currentItemNo, 5);
    EXPECT_EQ(list.itemList.size(), 9u);
    auto shown = rows(g);
    EXPECT_EQ(shown.size(), 9u);
    // The map is ordered by index, so its first key is the topmost row, and that has to be the
    // scroller's current item.
    EXPECT_EQ(shown.begin()->first, list.currentItemNo);

    const int before = list.currentItemNo;
    g.engine().backend().fingerDown(0, middle);
    g.frames(1);
    // Eight steps of 60 pixels make 480; the finger is lifted at that same point, so the release
    // adds no jump.
    for (int i = 1; i <= 8; ++i) {
        g.engine().backend().fingerMove(0, {middle.x, middle.y - 60.0f * i}); // pulls the list down
        g.frames(1);
    }
    g.engine().backend().fingerUp(0, {middle.x, middle.y - 480});
    g.advanceSeconds(1);
    EXPECT_LT(list.currentItemNo, before);
    EXPECT_EQ(list.itemList.size(), 9u);
}
