#include "platform/render/CanvasGroup.h"
#include "platform/core/GameObject.h"

namespace {
// Visits the enabled groups from o up to the root; f returns false to stop. Every control asks this each
// frame, so it jumps from one object with a group to the next above it (remembered while the tree keeps
// its shape) rather than looking at every object on the way.
template <class F> void walkGroups(const GameObject& o, F&& f) {
    bool going = true;
    for (const CanvasGroup* first = o.GetComponentInParentCached<CanvasGroup>(); first && going;) {
        const GameObject& holder = first->gameObject();
        holder.ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (going && g->enabled()) going = f(*g);
        });
        const GameObject* up = holder.parent();
        first = up ? up->GetComponentInParentCached<CanvasGroup>() : nullptr;
    }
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
