/*
 * Start makes the rows and gives each its first index; Update then rotates them through itemList
 * as the content moves, raising onUpdateItem for each moved row. currentItemNo is the index of the
 * front row, and diffPreFramePosition is the scroll distance already accounted for, so the two
 * change together by one row at a time. Layout, reload and forced update call the adapters
 * directly and finish with postSetup.
 */
#include "ui/InfiniteScroll.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/ScrollRect.h"
#include "ui/IInfiniteScrollSetup.h"
#include <charconv>
#include <string>

void InfiniteScroll::Awake() {
    uiRect();
}

Transform& InfiniteScroll::uiRect() {
    if (!_uiRect) _uiRect = &transform();
    return *_uiRect;
}

// Vertical content moves up, with y growing, as the list scrolls down; the negation makes both
// directions fall towards higher indices.
float InfiniteScroll::anchoredPosition() {
    const Vector2 a = uiRect().anchoredPosition();
    return direction == Direction::Vertical ? -a.y : a.x;
}

float InfiniteScroll::itemScale() {
    // -1 means not measured yet, and it stays so while there is no prototype.
    if (_itemScale == -1 && itemPrototype) {
        const Vector2 size = itemPrototype->transform().rect().sizeDelta;
        _itemScale = direction == Direction::Vertical ? size.y : size.x;
    }
    return _itemScale;
}

Vector2 InfiniteScroll::positionOf(int k) {
    const float s = itemScale();
    if (direction == Direction::Horizontal) return {s * static_cast<float>(k), 0};
    const GameManager* gm = GameManager::Instance();
    const float n = gm ? static_cast<float>(gm->soul_list_ids.size()) : 0;
    // Vertical rows are measured from the content's middle, so index 0 starts half the total
    // height above it: with 30 souls and a size of 100, index 0 is at 1500 and index 1 at 1400.
    return {0, s * n * 0.5f - s * static_cast<float>(k)};
}

ScrollRect* InfiniteScroll::scrollView() {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponentInParent<ScrollRect>() : nullptr;
}

template <class F> void InfiniteScroll::eachSetup(F&& f) {
    gameObject().ForEachComponent<IInfiniteScrollSetup>(f);
}

void InfiniteScroll::postSetup() {
    eachSetup([](IInfiniteScrollSetup* s) { s->OnPostSetupItems(); });
}

void InfiniteScroll::OnEnable() {
    reload();
}

void InfiniteScroll::Start() {
    uiRect().setAnchoredPosition({0, 0});
    if (ScrollRect* view = scrollView()) {
        view->horizontal = direction == Direction::Horizontal;
        view->vertical = direction == Direction::Vertical;
        view->content = Ref<GameObject>(gameObject());
    }
    if (itemPrototype) itemPrototype->SetActive(false);
    if (!itemTemplate) return postSetup();
    for (int i = 0; i < instantateItemCount; ++i) {
        GameObject& row = scene().Instantiate(itemTemplate, &gameObject());
        // The name holds the row's first index, which reload reads back.
        row.name = std::to_string(i);
        row.transform().setAnchoredPosition(positionOf(i));
        itemList.emplace_back(row);
        row.SetActive(true);
        eachSetup([&](IInfiniteScrollSetup* s) { s->OnUpdateItem(i, row); });
    }
    postSetup();
}

// The scroll counters are left alone: with the view back at 0, the second loop in Update winds
// them and the row order back to the start. Before any rows exist, this only resets the position
// and runs the post-setup.
void InfiniteScroll::reload() {
    uiRect().setAnchoredPosition({0, 0});
    for (auto& r : itemList) {
        GameObject* row = r.get();
        if (!row) continue;
        int k = 0;
        std::from_chars(row->name.data(), row->name.data() + row->name.size(), k);
        row->transform().setAnchoredPosition(positionOf(k));
        row->SetActive(true);
        eachSetup([&](IInfiniteScrollSetup* s) { s->OnUpdateItem(k, *row); });
    }
    postSetup();
}

void InfiniteScroll::forceUpdate() {
    for (auto& r : itemList)
        if (GameObject* row = r.get())
            eachSetup([&](IInfiniteScrollSetup* s) { s->OnForceUpdateItem(*row); });
    postSetup();
}

void InfiniteScroll::Update() {
    if (itemList.empty() || !itemList.front()) return;
    const float s = itemScale();
    // With a step of zero the loops below would never end.
    if (s <= 0) return;
    // One row is kept spare before the view. At size 100 with 9 rows, scrolling from 0 to -250
    // passes -200, so the front row moves to index 9 and the accounted distance becomes -100.
    while (anchoredPosition() - diffPreFramePosition < -2 * s) {
        diffPreFramePosition -= s;
        // Splicing relinks the node, so the row's reference is neither copied nor reallocated.
        itemList.splice(itemList.end(), itemList, itemList.begin());
        GameObject& row = *itemList.back();
        row.transform().setAnchoredPosition(positionOf(instantateItemCount + currentItemNo));
        onUpdateItem.Invoke(currentItemNo + instantateItemCount, row);
        currentItemNo += 1;
    }
    // Scrolling back from there to -50 leaves a difference of 50, so the last row returns to the
    // front as index 0.
    while (anchoredPosition() - diffPreFramePosition > 0) {
        diffPreFramePosition += s;
        itemList.splice(itemList.begin(), itemList, std::prev(itemList.end()));
        currentItemNo -= 1;
        GameObject& row = *itemList.front();
        row.transform().setAnchoredPosition(positionOf(currentItemNo));
        onUpdateItem.Invoke(currentItemNo, row);
    }
}
