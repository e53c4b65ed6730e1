#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "ui/OnItemPositionChange.h"
#include <list>

class ScrollRect;

// The content of a scroll view that shows a long list with a fixed handful of rows: it makes
// `instantateItemCount` copies of the row template once, and as the player scrolls it moves the row that
// has left the view at one end to the other end with a new index, for the list's adapter to refill.
// The content is anchored at the top of its viewport with its pivot at its top; the rows are anchored at
// the content's middle and measured from their top edge.
class InfiniteScroll : public Component {
public:
    enum class Direction { Vertical = 0, Horizontal = 1 };

    // The row as the scene shows it (hidden at start; its size is the row size) and the template the
    // copies are made from.
    Ref<GameObject> itemPrototype;
    Template itemTemplate;
    int instantateItemCount = 9;
    Direction direction = Direction::Vertical;
    OnItemPositionChange onUpdateItem;
    // The rows in layout order, the lowest index first.
    std::list<Ref<GameObject>> itemList;
    float diffPreFramePosition = 0;
    int currentItemNo = 0;

    // Its own rectangle's placement (looked up once).
    Transform& uiRect();
    // How far the list has scrolled: falls as the player scrolls towards higher indices.
    float anchoredPosition();
    // The row size, measured once from the template's row.
    float itemScale();

    // Lays every row out again at the index it was made for and refills it; the view returns to the top.
    void reload();
    // Refills every row where it is.
    void forceUpdate();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    Vector2 positionOf(int index);
    ScrollRect* scrollView();
    template <class F> void eachSetup(F&& f);
    void postSetup();
    Transform* _uiRect = nullptr;
    float _itemScale = -1;
};
