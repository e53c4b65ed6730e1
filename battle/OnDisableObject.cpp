/*
 * Destroys the whole owning object, not just this component, on invisibility.
 */
#include "battle/OnDisableObject.h"
#include "platform/core/Scene.h"

void OnDisableObject::OnBecameInvisible() {
    scene().Destroy(&gameObject());
}
