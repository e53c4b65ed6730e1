/*
 * Each activation starts a coroutine that destroys the whole object, not just this component.
 */
#include "battle/InvisibleDestory.h"
#include "platform/core/Scene.h"

void InvisibleDestory::OnEnable() {
    StartCoroutine(destroyLater());
}

Routine InvisibleDestory::destroyLater() {
    co_await WaitForSeconds{2};
    scene().Destroy(&gameObject());
}
