/*
 * Keeps a chosen index into options, shows that option in the caption, and builds a scrolling list
 * of rows afresh each time it opens. Show creates a blocker and the list as children of the
 * control and remembers both; a row's click goes through set and then Hide, a click on the blocker
 * to Hide alone. The methods that change the options or the value refresh the caption, while code
 * that edits options directly must call RefreshShownValue itself. The rows are a snapshot: options
 * changed while the list is open show up at the next opening.
 */
#include "platform/ui/Dropdown.h"
#include "platform/core/Scene.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectMask2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include <algorithm>

namespace {
// Above everything else the canvases draw.
constexpr int kListOrder = 30000;
} // namespace

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::LateUpdate() {
    applyState(); // awake every frame: its blocker's order follows its list's
    GameObject* l = list_.get();
    GameObject* b = blocker_.get();
    if (!l || !b) return;
    auto* lc = l->GetComponent<Canvas>();
    auto* bc = b->GetComponent<Canvas>();
    if (lc && bc) bc->overrideSorting = lc->overrideSorting;
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::setValue(int v) {
    set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
    set(v, false);
}

// With 3 options a value of 7 becomes 2; with none, any value becomes 0. The value is stored and
// the caption redrawn before the listeners run, so they see the new state. Setting the value it
// already has redraws the caption but calls no one.
void Dropdown::set(int v, bool notify) {
    int hi = std::max(0, static_cast<int>(options.size()) - 1);
    v = std::clamp(v, 0, hi);
    bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts)
        options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& opts) {
    options.insert(options.end(), opts.begin(), opts.end());
    RefreshShownValue();
}

// Goes back to index 0 without raising onValueChanged, even when another option was chosen.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

// An index without an option, such as 0 when options is empty, gives an empty caption and no
// picture.
void Dropdown::RefreshShownValue() {
    const OptionData* o =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
    if (Text* t = captionText.get()) t->setText(o ? o->text : "");
    if (Image* im = captionImage.get()) {
        im->sprite = o ? o->image : nullptr;
        // Switched off without a sprite, or it would draw as a plain coloured rectangle.
        im->setEnabled(im->sprite != nullptr);
    }
}

bool Dropdown::isExpanded() const {
    return list_.alive();
}

GameObject* Dropdown::list() const {
    return list_.get();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::Show() {
    if (isExpanded() || !IsInteractable()) return;
    Scene& sc = scene();
    Canvas* rootCanvas = nullptr;
    if (Canvas* c = canvasOf(gameObject())) rootCanvas = c->rootCanvas();

    // A transparent blocker over the whole screen, just behind the list, closes it on a touch elsewhere.
    // It is the list's elder sibling, large enough to cover the screen from wherever the control sits.
    Vector2 cover = rootCanvas ? rootCanvas->size() * 4 : Vector2{100000, 100000};
    GameObject& blocker = sc.CreateObject("Blocker", &gameObject(), true);
    blocker.transform().rect().sizeDelta = cover;
    auto& bc = blocker.AddComponent<Canvas>();
    bc.overrideSorting = true;
    bc.sortingOrder = kListOrder - 1;
    blocker.AddComponent<Image>().setColor(Color::clear());
    auto& bb = blocker.AddComponent<Button>();
    bb.transition = Selectable::Transition::None;
    bb.onClick.AddListener(*this, &Dropdown::Hide);
    blocker_ = &blocker;

    const int n = static_cast<int>(options.size());
    // At least one row high, even with no options. With the default sizes 12 rows need 720 and are
    // cut to 600; scrolling reaches the rest.
    const float height = std::min(listMaxHeight, itemHeight * float(std::max(1, n)));
    GameObject& list = sc.CreateObject("Dropdown List", &gameObject(), true);
    auto& lr = list.transform().rect();
    // The list's top edge hangs from the control's bottom edge, and its width follows the
    // control's.
    lr.anchorMin = {0, 0};
    lr.anchorMax = {1, 0};
    lr.pivot = {0.5f, 1};
    lr.anchoredPosition = {0, 0};
    lr.sizeDelta = {0, height};
    auto& lc = list.AddComponent<Canvas>();
    lc.overrideSorting = true;
    lc.sortingOrder = kListOrder;
    auto& bg = list.AddComponent<Image>();
    bg.sprite = listSprite;
    bg.type = listSprite ? Image::Type::Sliced : Image::Type::Simple;
    bg.setColor(listColor);
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    list_ = &list;

    GameObject& viewport = sc.CreateObject("Viewport", &list, true);
    viewport.transform().rect().setStretch();
    viewport.AddComponent<RectMask2D>();
    GameObject& content = sc.CreateObject("Content", &viewport, true);
    auto& cr = content.transform().rect();
    cr.anchorMin = {0, 1};
    cr.anchorMax = {1, 1};
    cr.pivot = {0.5f, 1};
    cr.sizeDelta = {0, itemHeight * float(n)};
    scroll.viewport = &viewport;
    scroll.content = &content;

    for (int i = 0; i < n; ++i) {
        GameObject& item =
            sc.CreateObject("Item " + std::to_string(i) + ": " + options[i].text, &content, true);
        auto& ir = item.transform().rect();
        ir.anchorMin = {0, 1};
        ir.anchorMax = {1, 1};
        ir.pivot = {0.5f, 1};
        ir.sizeDelta = {0, itemHeight};
        // Rows hang down from the content's top: at height 60, row 2 sits at -120.
        ir.anchoredPosition = {0, -itemHeight * float(i)};
        auto& ib = item.AddComponent<Image>();
        ib.setColor(i == value_ ? selectedColor : listColor);
        auto& button = item.AddComponent<Button>();
        // The index is captured by value, since i changes as the loop goes on. Listeners run while
        // the list is still open.
        button.onClick.AddListener(*this, [this, i] {
            set(i, true);
            Hide();
        });
        GameObject& label = sc.CreateObject("Item Label", &item, true);
        label.transform().rect().setStretch();
        label.transform().rect().sizeDelta = {-20, 0};
        auto& t = label.AddComponent<Text>();
        t.raycastTarget = false;
        t.fontSize = itemFontSize;
        t.alignment = TextAnchor::MiddleLeft;
        t.setColor(itemTextColor);
        t.setText(options[i].text);
    }
    // Keep the chosen row in view when the list scrolls.
    if (n > 0 && itemHeight * float(n) > height) {
        // With 12 rows of 60 in a height of 600, row 11 asks for 660 but gets 120, the furthest
        // the content can move up; row 1 gets 60 and stands at the top.
        float top = std::clamp(itemHeight * float(value_), 0.0f, itemHeight * float(n) - height);
        cr.anchoredPosition = {0, top};
    }
}

void Dropdown::Hide() {
    // Renamed and hidden at once so that a new list can open in the same frame; removed at its end.
    if (GameObject* l = list_.get()) {
        l->name = "Dropdown List (closed)";
        l->SetActive(false);
        scene().Destroy(l);
    }
    if (GameObject* b = blocker_.get()) {
        b->SetActive(false);
        scene().Destroy(b);
    }
    // Dropping the references makes isExpanded false at once, and a second Hide finds nothing to
    // do.
    list_.reset();
    blocker_.reset();
}
