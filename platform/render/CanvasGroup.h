#pragma once
#include "platform/core/Component.h"

// Fades and locks a UI subtree: alpha multiplies every graphic below; not interactable turns controls
// off; not blocking raycasts lets touches through to what lies below.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // So colour and fade tweens work on a group (only the alpha is used).
    Color color() const { return {1, 1, 1, alpha}; }
    void setColor(Color c) { alpha = c.a; }

    // Combined over the groups on and above an object.
    static float alphaOf(const GameObject& o);
    static bool interactableOf(const GameObject& o);
    static bool blocksRaycastsOf(const GameObject& o);
};
