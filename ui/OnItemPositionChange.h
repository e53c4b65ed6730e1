#pragma once
#include "platform/core/Object.h"
#include <functional>
#include <memory>
#include <vector>

class GameObject;

// The event a recycling list raises when it moves a row to another index: the index and the row.
// Listeners run in the order they were added; one whose owner is gone is skipped. Raising it copies
// nothing, so a scrolling list costs no heap.
class OnItemPositionChange {
public:
    using Handler = std::function<void(int, GameObject&)>;

    void AddListener(const Object& owner, Handler h) {
        listeners_.push_back({owner.lifeToken(), std::move(h)});
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const {
        int n = 0;
        for (auto& l : listeners_)
            if (l.owner && l.owner->alive) ++n;
        return n;
    }
    void Invoke(int index, GameObject& row) {
        // By position: a listener added while raising waits for the next time.
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i)
            if (listeners_[i].owner && listeners_[i].owner->alive) listeners_[i].handler(index, row);
    }

private:
    struct Listener {
        std::shared_ptr<LifeToken> owner;
        Handler handler;
    };
    std::vector<Listener> listeners_;
};
