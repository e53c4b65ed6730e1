/*
 * Keeps an object's components, its place in the tree and its active state in step with each
 * other. Attaching a component drops the per-type lookup cache; changing the parent or the sibling
 * order bumps the scene's tree epoch, which expires the answers GetComponentInParentCached
 * remembers. activeSelf_ is the object's own switch, while activeInHierarchy_ also depends on the
 * parent, and the scene is called only when that combined value has to change.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include <algorithm>

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    // Most objects carry one to four components: room for four at once spares the steps of growing.
    if (components_.empty()) components_.reserve(4);
    components_.push_back(std::move(c));
    // Must come after the push: it recounts from components_, and AddComponent has already set the
    // hook flag on the new component.
    componentsChanged();
    scene_.componentAttached(ref);
}

void GameObject::setHearsLeavingView(Component& c, bool hears) {
    c.hearsLeavingView_ = hears;
}

uint64_t GameObject::sceneTreeEpoch() const {
    return scene_.treeEpoch();
}

void GameObject::componentsChanged() {
    // Resetting the count is enough: lookup() reads only the first inlineTypes_ entries, so older
    // ones are never matched and get overwritten.
    inlineTypes_ = 0;
    moreTypes_.clear();
    hearsLeavingView_ = false;
    for (auto& c : components_)
        hearsLeavingView_ |= c->hearsLeavingView_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    bool now = active && parentActive;
    // Under an inactive parent, switching on gives now = false, equal to the stored value: only
    // activeSelf_ changes, and the scene is not called.
    if (now == activeInHierarchy_) return;
    if (now)
        scene_.activateSubtree(*this);
    else
        scene_.deactivateSubtree(*this);
}

GameObject* GameObject::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* c : children_) {
        if (c->name != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name, so a failed descent goes on to the next match: "a/b" is found
        // even if only the second "a" has a "b".
        if (auto* r = c->Find(path.substr(slash + 1))) return r;
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // never under one's own subtree
    // Read before the parent changes, since afterwards the same local values would give another
    // world placement.
    Vector3 wp = transform_.position();
    Quaternion wr = transform_.rotation();
    Vector3 ws = transform_.lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    Transform::moved();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    scene_.bumpTreeEpoch();
    if (keepWorld) {
        transform_.setPosition(wp);
        transform_.setRotation(wr);
        Vector3 ps = parent_ ? parent_->transform_.lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 becomes a local 3; an axis where the
        // parent's scale is 0 keeps the world value, which avoids dividing by zero.
        transform_.setLocalScale(
            {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    bool now = activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        if (now)
            scene_.activateSubtree(*this);
        else
            scene_.deactivateSubtree(*this);
    }
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    auto& v = parent_->children_;
    std::erase(v, this);
    v.push_back(this);
    scene_.bumpTreeEpoch();
}

void GameObject::SetAsFirstSibling() {
    if (!parent_) return;
    auto& v = parent_->children_;
    std::erase(v, this);
    v.insert(v.begin(), this);
    scene_.bumpTreeEpoch();
}
