#pragma once
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include <map>
#include <vector>

// The one pool of reusable scene objects, keyed by template. An object is free while it is inactive in
// the hierarchy; users give objects back by deactivating them.
class ObjectPool : public Component {
public:
    std::map<int, std::vector<Ref<GameObject>>> pooledSceneObjects;

    // The pool of the scene; made on an object named "ObjectPool" when the scene has none.
    static ObjectPool& instance();

    // A free object made from `t`, placed at the world position and rotation and active. A new object
    // goes under `parent`, or under the pool when there is none; a reused one keeps its first parent.
    GameObject& GetSceneObject(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent);
    void ReleaseSceneObject(GameObject& go) { go.SetActive(false); }
    // Destroys the pool's own children (objects made without a parent) and forgets every list.
    void ResetSceneObjects();

    // For reports and tests: how many objects the pool has made from a template.
    size_t countFor(const Template& t) const;

private:
    static inline Ref<ObjectPool> _instance;
};
