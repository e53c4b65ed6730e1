#include "battle/OnDisableObject.h"
#include "platform/Scene.h"

void OnDisableObject::OnBecameInvisible() {
    scene().Destroy(&gameObject());
}
