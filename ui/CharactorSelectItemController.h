#pragma once
#include "platform/core/Component.h"
#include "ui/IInfiniteScrollSetup.h"

class InfiniteScroll;

// The soul list's adapter: fills the recycled rows from the sort order of the game state, hides the rows
// past either end, and sizes the list's content to the number of souls.
class CharactorSelectItemController : public Component, public IInfiniteScrollSetup {
public:
    void OnPostSetupItems() override;
    void OnUpdateItem(int itemCount, GameObject& obj) override;
    void OnForceUpdateItem(GameObject& obj) override;

    // After a re-sort: back to the top with every row refilled.
    void rerload();
    // After a limit break: every row refilled where it is.
    void forceUpdate();

private:
    InfiniteScroll* list();
    bool listening_ = false;
};
