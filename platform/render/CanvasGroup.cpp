#include "platform/render/CanvasGroup.h"
#include "platform/core/GameObject.h"

namespace {
// Visits the enabled groups from o up to the root; f returns false to stop.
template <class F> void walkGroups(const GameObject& o, F&& f) {
    bool going = true;
    for (const GameObject* p = &o; p && going; p = p->parent())
        p->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (going && g->enabled()) going = f(*g);
        });
}
} // namespace

float CanvasGroup::alphaOf(const GameObject& o) {
    float a = 1;
    walkGroups(o, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return !g.ignoreParentGroups;
    });
    return a;
}

bool CanvasGroup::interactableOf(const GameObject& o) {
    bool yes = true;
    walkGroups(o, [&](const CanvasGroup& g) {
        if (!g.interactable) yes = false;
        return yes && !g.ignoreParentGroups;
    });
    return yes;
}

bool CanvasGroup::blocksRaycastsOf(const GameObject& o) {
    bool yes = true;
    walkGroups(o, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts) yes = false;
        return yes && !g.ignoreParentGroups;
    });
    return yes;
}
