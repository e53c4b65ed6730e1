#pragma once

class GameObject;

// What a recycling list's adapter does: the list calls these on every component of its own object that
// implements them.
class IInfiniteScrollSetup {
public:
    virtual ~IInfiniteScrollSetup() = default;
    // After every set-up pass (start, reload, forced update).
    virtual void OnPostSetupItems() = 0;
    // Fill row `obj` for list index `itemCount`.
    virtual void OnUpdateItem(int itemCount, GameObject& obj) = 0;
    // Refill row `obj` for the index it already shows.
    virtual void OnForceUpdateItem(GameObject& obj) = 0;
};
