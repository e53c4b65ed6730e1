/*
 * Hands out scene objects by template id, reusing an inactive one before instantiating another.
 * What it makes is appended to that template's list, so later calls can find it again once it is
 * deactivated.
 */
#include "battle/ObjectPool.h"
#include "platform/core/Scene.h"

ObjectPool& ObjectPool::instance() {
    if (_instance) return *_instance;
    Scene* scene = Scene::current();
    if (auto* found = scene->FindObjectOfType<ObjectPool>(true)) {
        _instance = Ref<ObjectPool>(found);
    } else {
        auto& go = scene->CreateObject("ObjectPool");
        _instance = Ref<ObjectPool>(go.AddComponent<ObjectPool>());
    }
    return *_instance;
}

GameObject& ObjectPool::GetSceneObject(const Template& t, Vector3 position, Quaternion rotation,
                                       GameObject* parent) {
    auto& list = pooledSceneObjects[t.id()];
    for (auto& ref : list) {
        GameObject* go = ref.get();
        // An entry destroyed by mistake instead of deactivated is skipped, not handed out.
        if (!go || go->isPendingDestroy() || go->activeInHierarchy()) continue;
        // Placed while still inactive, so code that runs on activation already sees the new
        // position.
        go->transform().setPosition(position);
        go->transform().setRotation(rotation);
        go->SetActive(true);
        return *go;
    }
    GameObject& made = scene().Instantiate(t, position, rotation, nullptr);
    made.SetParent(parent ? parent : &gameObject(), true);
    list.emplace_back(made);
    return made;
}

void ObjectPool::ResetSceneObjects() {
    // Objects made under another parent stay in the scene, but with their list gone they are not
    // reused.
    for (auto* child : gameObject().children())
        scene().Destroy(child);
    pooledSceneObjects.clear();
}

// Counts free and busy entries alike; find() avoids adding an empty list for an unknown template.
size_t ObjectPool::countFor(const Template& t) const {
    auto it = pooledSceneObjects.find(t.id());
    return it == pooledSceneObjects.end() ? 0 : it->second.size();
}
