/*
 * Works out an object's effective opacity, interactability and raycast blocking by walking from it
 * up through its parents and combining the enabled CanvasGroups met. A group with
 * ignoreParentGroups ends the walk after its own value has counted.
 */
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"

float CanvasGroup::alphaOf(const GameObject& o) {
    float a = 1;
    for (const GameObject* p = &o; p; p = p->parent())
        for (auto* g : p->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Opacities multiply: 0.5 inside a parent at 0.5 gives 0.25.
            a *= g->alpha;
            if (g->ignoreParentGroups) return a;
        }
    return a;
}

bool CanvasGroup::interactableOf(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        for (auto* g : p->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    return true;
}

bool CanvasGroup::blocksRaycastsOf(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        for (auto* g : p->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) return true;
        }
    return true;
}
