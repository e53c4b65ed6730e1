/*
 * Builds the soul list: a header with the count, a scrolling view of rows and a sort choice.
 * buildRow() lays out one row and is kept as a template, from which the scrolling list gets its
 * prototype. The list component and the adapter that serves it share the content object, and the
 * game state and the sort choice both refer to that adapter. The parts must already hold the
 * popup, the scene and the game state; the finished window goes back into them, where
 * ReincarnationShow picks it up.
 */
#include "scene/SoulListWindow.h"
#include "game/GameManager.h"
#include "game/GenkaitoppaButton.h"
#include "game/SoulList.h"
#include "platform/core/Scene.h"
#include "platform/render/RectMask2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "scene/MenuKit.h"
#include "scene/SceneKit.h"
#include "ui/CharactorItem.h"
#include "ui/CharactorSelectItemController.h"
#include "ui/InfiniteScroll.h"
#include "ui/soulSortDropDown.h"

namespace {
// One soul row, as every copy the list makes is built. Anchored at the list's middle, measured from its top.
void buildRow(GameObject& root) {
    // The object handed in may have a plain transform, so it is given a rectangle before rect() is
    // used below.
    root.transform().makeRect();
    root.layer = 5;
    auto& r = root.transform().rect();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.pivot = {0.5f, 1};
    // The body inside is 8 units lower than the row and centred, which leaves 4 free at the top
    // and bottom so that neighbouring rows do not touch.
    r.sizeDelta = SoulListWindow::kRowSize;
    // Everything inside is placed from the row's middle.
    GameObject& body = SceneKit::ui(root, "Body", {0.5f, 0.5f}, {0, 0},
                                    {SoulListWindow::kRowSize.x, SoulListWindow::kRowSize.y - 8});
    Image& bg = body.AddComponent<Image>();
    bg.sprite = SceneKit::sprite("ui/row");
    bg.type = Image::Type::Sliced;
    // The row's component sits on the body, not on the root; code that starts from a row's root
    // has to look one level down for it.
    auto& item = body.AddComponent<CharactorItem>();
    const Vector2 mid{0.5f, 0.5f};

    Image& frame =
        SceneKit::image(body, "Frame", "ui/soul_frame_0", mid, {-305, 45}, {120, 120}, Image::Type::Simple);
    frame.raycastTarget = false;
    Image& dot = SceneKit::image(frame.gameObject(), "Dot", "", mid, {0, 0}, {96, 96}, Image::Type::Simple);
    dot.raycastTarget = false;
    // Soul pictures may differ in shape; this fits them in the 96 × 96 box without stretching.
    dot.preserveAspect = true;
    item.chara = Ref<Image>(dot);
    // MenuKit fills this local array with the five star objects, and the loop copies them into the
    // row's own references before it goes away.
    GameObject* stars[5];
    MenuKit::stars(body, mid, {-305, -35}, 24, stars, false);
    for (int i = 0; i < 5; ++i)
        item.stars[i] = Ref<GameObject>(stars[i]);
    Text& playing =
        SceneKit::text(body, "NowPlaying", "プレイ中", 26, SceneKit::gold(), mid, {-305, -80}, {150, 36});
    item.now_playing = Ref<GameObject>(playing.gameObject());

    // The level and the name share the top line; the name moves right as the level grows a digit.
    GameObject& info = SceneKit::ui(body, "Info", mid, {-80, 58}, {100, 100});
    item.lv = Ref<Text>(MenuKit::label(info, "Lv", "LV 1", 40, mid, {-160, 42}, {200, 50}));
    // The name starts at the place for a one-digit level, matching the "LV 1" beside it. Later
    // moves should use namePosition() too, so the two never overlap.
    item.name =
        Ref<Text>(MenuKit::label(info, "Name", "", 34, mid, CharactorItem::namePosition(1), {330, 50}));
    // All the stat and skill lines share this x. The four stats step down by 30, from 58 to -32.
    const float x0 = -230;
    item.atk = Ref<Text>(MenuKit::label(body, "ATK", "", 26, mid, {x0, 58}, {440, 32}));
    item.def = Ref<Text>(MenuKit::label(body, "DEF", "", 26, mid, {x0, 28}, {440, 32}));
    item.mhp = Ref<Text>(MenuKit::label(body, "MHP", "", 26, mid, {x0, -2}, {440, 32}));
    item.spd = Ref<Text>(MenuKit::label(body, "SPD", "", 26, mid, {x0, -32}, {440, 32}));
    // The label is made even though it is hidden at once, so that the row's reference to it is
    // filled.
    item.active = Ref<Text>(MenuKit::label(body, "Active", "", 24, mid, {x0, -200}, {10, 10}));
    item.active->gameObject().SetActive(false); // rows show no active skill
    item.passive = Ref<Text>(MenuKit::label(body, "Passive", "", 26, mid, {x0, -68}, {600, 32}));
    Text& next = MenuKit::label(body, "PassiveNext", "", 24, mid, {x0, -100}, {600, 32});
    next.setColor(Color::rgba8(170, 220, 255));
    item.passive_next = Ref<Text>(next);

    Text& bt = SceneKit::text(body, "BreakThrough", "+1", 34, SceneKit::gold(), mid, {300, 95}, {150, 44});
    item.break_through = Ref<Text>(bt);
    SceneKit::text(body, "ShowLabel", "表示", 26, SceneKit::cream(), mid, {230, 45}, {70, 40});
    // The switch is two pictures: the "off" one is always there, and the "on" one lies over it as
    // the toggle's graphic, shown only while the toggle is on.
    Image& sw =
        SceneKit::image(body, "Toggle", "ui/toggle_off", mid, {320, 45}, {110, 56}, Image::Type::Simple);
    Image& on =
        SceneKit::image(sw.gameObject(), "On", "ui/toggle_on", mid, {0, 0}, {110, 56}, Image::Type::Simple);
    // Touches must reach the picture below, which carries the toggle.
    on.raycastTarget = false;
    Toggle& tog = sw.gameObject().AddComponent<Toggle>();
    tog.graphic = Ref<Graphic>(on);
    tog.onValueChanged.AddListener(item, &CharactorItem::onToggle);
    item.tog = Ref<Toggle>(tog);
    Button& toppa = SceneKit::button(body, "GenkaiButton", "限界突破", mid, {290, -30}, {170, 80}, 28);
    // The action sits on the button's own object and is linked both ways: it knows its button, and
    // the row knows the action.
    auto& toppaAction = toppa.gameObject().AddComponent<GenkaitoppaButton>();
    toppaAction.button = Ref<Button>(toppa);
    toppa.onClick.AddListener(toppaAction, &GenkaitoppaButton::onButton);
    item.toppa_button = Ref<GenkaitoppaButton>(toppaAction);
    Image& gem =
        SceneKit::image(body, "CostIcon", "ui/diamond_icon", mid, {250, -90}, {32, 32}, Image::Type::Simple);
    gem.raycastTarget = false;
    // The cost is fixed text, so a change of the real price has to be made here as well.
    SceneKit::text(body, "Cost", "×10", 26, SceneKit::cream(), mid, {305, -90}, {80, 32});
}
} // namespace

void SoulListWindow::build(SceneParts& p) {
    MenuKit::Frame f = MenuKit::window(*p.popup, "SoulListWindow", "ソウル一覧");
    GameObject& w = *f.window;
    const Vector2 top{0.5f, 1};

    GameObject& header = SceneKit::ui(w, "SoulList", top, {-200, -140}, {360, 70});
    MenuKit::label(header, "Caption", "ソウル", 34, {0, 0.5f}, {0, 0}, {140, 60});
    Text& count = SceneKit::text(header, "Count", "0 / 100", 40, SceneKit::gold(), {0, 0.5f}, {140, 0},
                                 {220, 60}, TextAnchor::MiddleLeft);
    // Pivoting on the left edge keeps the count starting right after the caption, however many
    // digits it has.
    count.transform().rect().pivot = {0, 0.5f};
    header.AddComponent<SoulList>().chara_num = Ref<Text>(count);

    // The rows scroll inside a masked view below the header.
    Image& view = SceneKit::image(w, "ScrollView", "", top, {0, -200}, {770, 1190});
    view.transform().rect().pivot = {0.5f, 1};
    // The view has no picture and a clear colour, so it draws nothing itself; the mask cuts the
    // rows to its rectangle.
    view.setColor(Color::clear());
    view.gameObject().AddComponent<RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.scrollSensitivity = 90;
    // The content starts with no height. Its pivot is set to the top edge next, so any height it
    // gets later extends downwards and the first row stays at the top.
    GameObject& content = SceneKit::ui(view.gameObject(), "Content", top, {0, 0}, {kRowSize.x, 0});
    content.transform().rect().pivot = {0.5f, 1};
    scroll.content = Ref<GameObject>(content);
    scroll.viewport = Ref<GameObject>(view.gameObject());
    auto& list = content.AddComponent<InfiniteScroll>();
    auto& adapter = content.AddComponent<CharactorSelectItemController>();
    list.itemTemplate = Template("SoulRow", buildRow);
    // The prototype comes from the same template as the list's rows, so the two have the same
    // layout. It stays hidden, as it is a pattern and not a soul.
    GameObject& prototype = p.scene->Instantiate(list.itemTemplate, &content);
    prototype.name = "RowPrototype";
    prototype.SetActive(false);
    list.itemPrototype = Ref<GameObject>(prototype);
    p.gm->SoulListController = Ref<CharactorSelectItemController>(adapter);

    // The sort choice, last in the window so its open list draws above the rows.
    Image& dd = SceneKit::image(w, "SortDropdown", "ui/dropdown", top, {190, -140}, {380, 80});
    auto& dropdown = dd.gameObject().AddComponent<Dropdown>();
    Text& caption = SceneKit::text(dd.gameObject(), "Label", "", 30, SceneKit::cream(), {0, 0.5f}, {20, 0},
                                   {300, 60}, TextAnchor::MiddleLeft);
    caption.transform().rect().pivot = {0, 0.5f};
    dropdown.captionText = Ref<Text>(caption);
    dropdown.itemHeight = 64;
    // At 64 units an item, the open list shows up to ten choices.
    dropdown.listMaxHeight = 640;
    dropdown.itemFontSize = 30;
    dropdown.listSprite = SceneKit::sprite("ui/dropdown_list");
    // The labels come from the class that also handles the choice, so names and sort orders are
    // kept in one place. They are added before the listener, so filling the list cannot set off a
    // sort.
    dropdown.AddOptions(soulSortDropDown::labels());
    auto& sorter = dd.gameObject().AddComponent<soulSortDropDown>();
    sorter.controller = Ref<CharactorSelectItemController>(adapter);
    // The captured references stay good because the sorter and the dropdown are on the same object
    // and the listener belongs to the sorter. The index passed in is ignored; the sorter gets the
    // dropdown itself.
    dropdown.onValueChanged.AddListener(sorter,
                                        [&sorter, &dropdown](int) { sorter.OnValueChanged(dropdown); });

    p.soulListWindow = &w;
    p.soulListWindowAnim = f.anim;
}
