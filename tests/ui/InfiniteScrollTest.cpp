/*
 * Builds a scrolling list in a headless scene and checks that a fixed set of rows is reused for
 * all entries. A test moves the content and runs one frame; the list then shifts rows from one end
 * to the other and raises an update for each. RecordingAdapter notes the index each row was filled
 * for, which is compared with the row's place and with currentItemNo. The last test checks Item,
 * the numbering and colouring of a single row, by itself.
 */
#include "ui/InfiniteScroll.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/platform/HeadlessEngine.h"
#include "ui/IInfiniteScrollSetup.h"
#include "ui/Item.h"
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

namespace {
constexpr float kRow = 100;

// Remembers which index each row was last filled for, and every event the list raised.
class RecordingAdapter : public Component, public IInfiniteScrollSetup {
public:
    std::map<GameObject*, int> shown;
    std::vector<std::pair<int, GameObject*>> events;
    int postSetups = 0;
    bool listening = false;
    void OnPostSetupItems() override {
        ++postSetups;
        // A reload calls this method again, and a second listener would record every event twice.
        if (listening) return;
        listening = true;
        GetComponent<InfiniteScroll>()->onUpdateItem.AddListener(*this, [this](int i, GameObject& row) {
            events.emplace_back(i, &row);
            shown[&row] = i;
        });
    }
    void OnUpdateItem(int i, GameObject& obj) override { shown[&obj] = i; }
    // Leaves the row with the index it already had; a row not seen before gets 0, the map's
    // default.
    void OnForceUpdateItem(GameObject& obj) override { shown[&obj] = shown[&obj]; }
};

void buildRow(GameObject& root) {
    root.transform().makeRect();
    auto& r = root.transform().rect();
    // With the pivot on the top edge a row's position is that of its top, so neighbouring rows lie
    // exactly one row height apart.
    r.pivot = {0.5f, 1};
    r.sizeDelta = {kRow, kRow};
}

// A list of 40 entries in a 500-unit view.
struct List {
    HeadlessEngine h;
    InfiniteScroll* list = nullptr;
    RecordingAdapter* adapter = nullptr;
    ScrollRect* view = nullptr;
    explicit List(InfiniteScroll::Direction dir = InfiniteScroll::Direction::Vertical) {
        auto& gm = h.scene().CreateObject("GameManager").AddComponent<GameManager>();
        for (int i = 0; i < 40; ++i)
            gm.soul_list_ids.push_back(i);
        auto& canvas = h.scene().CreateObject("Canvas", nullptr, true);
        auto& viewObj = h.scene().CreateObject("View", &canvas, true);
        viewObj.transform().rect().sizeDelta = {500, 500};
        view = &viewObj.AddComponent<ScrollRect>();
        // Unrestricted movement keeps the view from pulling the content back, which the test needs
        // to hold a position past the top.
        view->movementType = ScrollRect::MovementType::Unrestricted;
        auto& content = h.scene().CreateObject("Content", &viewObj, true);
        content.transform().rect().anchorMin = content.transform().rect().anchorMax = {0.5f, 1};
        content.transform().rect().pivot = {0.5f, 1};
        list = &content.AddComponent<InfiniteScroll>();
        list->direction = dir;
        list->itemTemplate = Template("row", buildRow);
        GameObject& proto = h.scene().Instantiate(list->itemTemplate, &content);
        list->itemPrototype = Ref<GameObject>(proto);
        // Added before the first frame runs, so it is in place when the list sets up its rows.
        adapter = &content.AddComponent<RecordingAdapter>();
        h.frames(1);
    }
    // Scrolled `d` units towards the higher indices (negative: pulled past the top).
    void scrollTo(float d) {
        auto& t = list->transform();
        // Higher indices come into view when vertical content moves up, a positive y, and when
        // horizontal content moves left, a negative x.
        t.setAnchoredPosition(list->direction == InfiniteScroll::Direction::Vertical ? Vector2{0, d}
                                                                                     : Vector2{-d, 0});
        h.frames(1);
    }
    // Every row is where its index puts it and was filled for that index.
    void expectConsistent() {
        // The front of itemList belongs to currentItemNo and each following row to the next index,
        // so the order of the list matters as much as the positions.
        int k = list->currentItemNo;
        for (auto& r : list->itemList) {
            EXPECT_EQ(adapter->shown[r.get()], k) << "row " << r->name;
            // The 40 rows are centred on the content: the top is at 100 * 40 / 2 = 2000 and row k
            // lies at 2000 - 100k, for example 1100 for row 9.
            EXPECT_FLOAT_EQ(r->transform().anchoredPosition().y, kRow * 40 * 0.5f - kRow * k)
                << "row " << r->name;
            ++k;
        }
    }
};
} // namespace

TEST(InfiniteScroll, MakesNineRowsAndRecyclesThemWithTheTwoThresholds) {
    List l;
    // Five rows fill the 500-unit view; the other four are spare.
    ASSERT_EQ(l.list->itemList.size(), 9u);
    EXPECT_EQ(l.list->itemScale(), kRow);
    EXPECT_FALSE(l.list->itemPrototype->activeSelf());
    EXPECT_FALSE(l.view->horizontal);
    EXPECT_TRUE(l.view->vertical);
    EXPECT_EQ(l.view->content.get(), &l.list->gameObject());
    l.expectConsistent();

    l.scrollTo(2 * kRow); // exactly two rows: nothing moves yet
    EXPECT_TRUE(l.adapter->events.empty());
    EXPECT_EQ(l.list->currentItemNo, 0);

    GameObject* first = l.list->itemList.front().get();
    l.scrollTo(2 * kRow + 1);
    ASSERT_EQ(l.adapter->events.size(), 1u);
    EXPECT_EQ(l.adapter->events[0], std::make_pair(9, first)); // the top row went to the end as index 9
    EXPECT_EQ(l.list->itemList.back().get(), first);
    EXPECT_EQ(l.list->currentItemNo, 1);
    l.expectConsistent();

    // One frame has to make up 13 steps at once. Rows move down while the offset past the current
    // top row is more than 200: with 13 it is 1530 - 1300 = 230, with 14 it is 130, so it stops
    // there.
    l.scrollTo(15 * kRow + 30);
    EXPECT_EQ(l.list->currentItemNo, 14);
    l.expectConsistent();

    l.scrollTo(0); // back to the top: every row at the index it was made for
    EXPECT_EQ(l.list->currentItemNo, 0);
    EXPECT_EQ(l.list->diffPreFramePosition, 0);
    int i = 0;
    for (auto& r : l.list->itemList)
        EXPECT_EQ(r->name, std::to_string(i++));
    l.expectConsistent();

    l.adapter->events.clear();
    // Going back, a row moves as soon as the offset drops below the current top row, with no slack
    // of two rows. The list passes on the index -1 as it is, so a listener must be ready for
    // indices outside its data.
    l.scrollTo(-10); // pulled past the top
    ASSERT_EQ(l.adapter->events.size(), 1u);
    EXPECT_EQ(l.adapter->events[0].first, -1);
    EXPECT_EQ(l.list->itemList.front().get(), l.adapter->events[0].second);
    EXPECT_EQ(l.list->itemList.size(), 9u) << "no row is ever made or lost";
}

TEST(InfiniteScroll, AReloadAfterScrollingShowsTheTopAtOnceAndTheNextFrameRestoresTheCounters) {
    List l;
    // 650 units leave 150 past row 5, which is within the two rows of slack, so the current row is
    // 5.
    l.scrollTo(6 * kRow + 50);
    ASSERT_EQ(l.list->currentItemNo, 5);
    const int postSetups = l.adapter->postSetups;
    l.list->reload();
    EXPECT_EQ(l.adapter->postSetups, postSetups + 1);
    EXPECT_EQ(l.list->anchoredPosition(), 0);
    for (auto& r : l.list->itemList) { // each row back at its creation index, filled for it
        // Rows are named after the index they were made with, so the name tells where a reload
        // must put them, whatever order recycling left them in.
        const int k = std::stoi(r->name);
        EXPECT_EQ(l.adapter->shown[r.get()], k);
        EXPECT_FLOAT_EQ(r->transform().anchoredPosition().y, kRow * 20 - kRow * k);
    }
    EXPECT_EQ(l.list->currentItemNo, 5) << "the counters catch up on the next frame";
    // The content now stands at 0 while the counters still say 5, so this frame runs the five
    // steps back and the order of the list fits again.
    l.h.frames(1);
    EXPECT_EQ(l.list->currentItemNo, 0);
    EXPECT_EQ(l.list->diffPreFramePosition, 0);
    l.expectConsistent();
}

TEST(InfiniteScroll, AHorizontalListLaysItsRowsToTheRightAndScrollsSideways) {
    List l(InfiniteScroll::Direction::Horizontal);
    EXPECT_TRUE(l.view->horizontal);
    EXPECT_FALSE(l.view->vertical);
    // Sideways the first row starts at 0 and the others follow every 100 units, without the
    // half-length offset of the vertical list.
    int k = 0;
    for (auto& r : l.list->itemList)
        EXPECT_EQ(r->transform().anchoredPosition(), (Vector2{kRow * k++, 0}));
    l.scrollTo(2 * kRow + 1); // content moved left
    EXPECT_EQ(l.list->currentItemNo, 1);
    // The recycled row takes index 9, so it lands at 900, right after the row at 800.
    EXPECT_EQ(l.list->itemList.back()->transform().anchoredPosition(), (Vector2{kRow * 9, 0}));
}

TEST(Item, NumbersItsRowAndAlternatesTheBackground) {
    HeadlessEngine h;
    auto& o = h.scene().CreateObject("row", nullptr, true);
    auto& item = o.AddComponent<Item>();
    auto& text = h.scene().CreateObject("t", &o, true).AddComponent<Text>();
    auto& bg = h.scene().CreateObject("b", &o, true).AddComponent<Image>();
    item.uiText = Ref<Text>(text);
    item.uiBackground = Ref<Image>(bg);
    struct Case {
        int count;
        const char* text;
        bool white;
    };
    // The label is the index plus one, padded to two digits, so 9 becomes "10" and -1 becomes
    // "00". Even indices use the first colour. For -1 the remainder by 2 is -1 in C++, not 1, and
    // it must still count as odd.
    for (auto [count, shown, white] :
         {Case{0, "01", true}, {1, "02", false}, {9, "10", false}, {-1, "00", false}}) {
        item.UpdateItem(count);
        EXPECT_EQ(text.getText(), shown);
        EXPECT_EQ(bg.color() == item.colors[0], white) << count;
    }
}
