#pragma once
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a control calls when something happens to it (a press, a new value). The scene binds handlers by
// code; a handler bound to a component is skipped once that component is gone, so a window destroyed
// while its button still exists cannot be called into.
template <class... Args> class ControlEvent {
public:
    using Handler = std::function<void(Args...)>;

    // A free handler, alive as long as the event.
    int AddListener(Handler h) { return add(nullptr, std::move(h)); }
    // A handler that belongs to `owner`: not called after the owner is destroyed.
    int AddListener(const Object& owner, Handler h) { return add(owner.lifeToken(), std::move(h)); }
    template <class T> int AddListener(T& owner, void (T::*method)(Args...)) {
        T* p = &owner;
        return add(owner.lifeToken(), [p, method](Args... a) { (p->*method)(a...); });
    }
    // A handler that ignores the event's arguments (a toggle bound to a plain `onToggle()`).
    template <class T>
    requires(sizeof...(Args) > 0) int AddListener(T& owner, void (T::*method)()) {
        T* p = &owner;
        return add(owner.lifeToken(), [p, method](Args...) { (p->*method)(); });
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    // Live listeners.
    int listenerCount() const {
        int n = 0;
        for (auto& l : listeners_)
            if (l.live()) ++n;
        return n;
    }

    // Calls every live listener in the order added. A failing listener is logged and the others still run;
    // listeners added while invoking wait for the next call.
    void Invoke(Args... args) {
        std::erase_if(listeners_, [](const Listener& l) { return !l.live(); });
        std::vector<Listener> now = listeners_;
        for (auto& l : now) {
            if (!l.live()) continue;
            try {
                l.handler(args...);
            } catch (const std::exception& e) {
                Log::error(std::string("a control handler stopped: ") + e.what());
            }
        }
    }

private:
    struct Listener {
        int id;
        bool owned;
        std::shared_ptr<LifeToken> owner;
        Handler handler;
        bool live() const { return !owned || (owner && owner->alive); }
    };
    int add(std::shared_ptr<LifeToken> owner, Handler h) {
        bool owned = owner != nullptr;
        listeners_.push_back({++lastId_, owned, std::move(owner), std::move(h)});
        return lastId_;
    }
    std::vector<Listener> listeners_;
    int lastId_ = 0;
};
