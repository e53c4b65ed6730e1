#pragma once
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeCasts.h"
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

class Component;
class Scene;

// A scene object: a name, a tag, a layer, a placement, components and children. The scene owns it.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation and deactivation calls run before this returns.
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const { return children_.at(index); }
    // A direct child by name; with a path "a/b" a grandchild.
    GameObject* Find(std::string_view path) const;
    // Re-parents; with keepWorld the world placement is kept, otherwise the local one.
    void SetParent(GameObject* parent, bool keepWorld = true);
    int siblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        markHooks<T>(ref);
        attach(std::move(c));
        return ref;
    }
    // Some component here overrides OnBecameInvisible: a run that draws nothing tracks who is seen only
    // for such objects.
    bool hearsLeavingView() const { return hearsLeavingView_; }
    // Lookups by type are cached per object (a type test walks the class tree, which is slow); the
    // cache is dropped whenever the object's components change.
    template <class T> T* GetComponent() const { return static_cast<T*>(lookup<T>().first); }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    // Calls f(T*) for each component that is a T, without allocating.
    template <class T, class F> void ForEachComponent(F&& f) const {
        const TypeHits hits = lookup<T>();
        if (!hits.first) return;
        f(static_cast<T*>(hits.first));
        for (uint64_t rest = hits.rest; rest; rest &= rest - 1)
            f(TypeCasts::cast<T>(components_[size_t(std::countr_zero(rest))].get()));
        for (size_t i = kHitBits; i < components_.size(); ++i)
            if (auto* t = TypeCasts::cast<T>(components_[i].get()); t && t != hits.first) f(t);
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (auto* ch : children_)
            ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // The same answer, remembered on each object of the way while the scene's tree keeps its shape
    // (Scene::treeEpoch): for callers that ask it of every UI element every frame, such as the nearest
    // canvas.
    template <class T> T* GetComponentInParentCached() const { return nearestUp<T>(sceneTreeEpoch()); }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool isPendingDestroy() const { return pendingDestroy_; }

private:
    // Known from the class alone: a class that does not declare OnBecameInvisible itself names the base
    // form, and a declaration of its own (public or not) does not.
    template <class T> static constexpr bool overridesBecameInvisible() {
        return !requires {
            requires std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>;
        };
    }
    template <class T> static void markHooks(T& c);
    static void setHearsLeavingView(Component& c, bool hears);
    friend class Scene;
    friend class Component;
    // The components that are a T: the first as T* stored without its type, the others as their places in
    // components_ (an object with more components than kHitBits has the rest searched each time). Kept
    // in place for the first kInlineTypes types asked, so a lookup asks nothing of the heap.
    static constexpr size_t kHitBits = 64;
    static constexpr size_t kInlineTypes = 8;
    struct TypeHits {
        const std::type_info* type = nullptr;
        void* first = nullptr;
        uint64_t rest = 0;
    };
    template <class T> TypeHits lookup() const {
        const std::type_info* key = &typeid(T);
        for (size_t i = 0; i < inlineTypes_; ++i)
            if (typeCache_[i].type == key) return typeCache_[i];
        for (auto& e : moreTypes_)
            if (e.type == key) return e;
        TypeHits e{key, nullptr, 0};
        for (size_t i = 0; i < components_.size() && i < kHitBits; ++i)
            if (auto* t = TypeCasts::cast<T>(components_[i].get())) {
                if (!e.first)
                    e.first = static_cast<void*>(t);
                else
                    e.rest |= uint64_t(1) << i;
            }
        if (!e.first)
            for (size_t i = kHitBits; i < components_.size() && !e.first; ++i)
                if (auto* t = TypeCasts::cast<T>(components_[i].get())) e.first = static_cast<void*>(t);
        if (inlineTypes_ < kInlineTypes)
            typeCache_[inlineTypes_++] = e;
        else
            moreTypes_.push_back(e);
        return e;
    }
    void componentsChanged();
    uint64_t sceneTreeEpoch() const;
    template <class T> T* nearestUp(uint64_t epoch) const {
        const std::type_info* key = &typeid(T);
        UpHit* e = nullptr;
        for (auto& u : upCache_)
            if (u.type == key) e = &u;
        if (e && e->epoch == epoch) return static_cast<T*>(e->hit);
        T* hit = GetComponent<T>();
        if (!hit && parent_) hit = parent_->nearestUp<T>(epoch);
        if (!e) e = &upCache_.emplace_back();
        *e = {key, epoch, hit};
        return hit;
    }
    struct UpHit {
        const std::type_info* type = nullptr;
        uint64_t epoch = 0;
        void* hit = nullptr;
    };
    mutable std::vector<UpHit> upCache_;
    mutable TypeHits typeCache_[kInlineTypes];
    mutable size_t inlineTypes_ = 0;
    mutable std::vector<TypeHits> moreTypes_;
    void attach(std::unique_ptr<Component> c);
    void markDestroyed() { markDead(); }

    Scene& scene_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool collected_ = false;
    bool hearsLeavingView_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    size_t sceneIndex_ = 0;
};

template <class T> void GameObject::markHooks(T& c) {
    setHearsLeavingView(c, overridesBecameInvisible<T>());
}
