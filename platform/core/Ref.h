/*
 * Pairs a raw pointer with its target's shared life token, so liveness is read from the token and
 * not from memory that may be gone. Once the target dies, get() gives null, while the
 * dereferencing operators throw.
 */
#pragma once
#include "platform/core/Object.h"
#include <type_traits>

// A non-owning handle to a scene object or component that knows whether its target is still alive.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Reads the token through p, so a non-null p must still be alive here.
    Ref(T* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {}
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.raw()), life_(o.token()) {}

    bool alive() const { return life_ && life_->alive; }
    explicit operator bool() const { return alive(); }
    T* get() const { return alive() ? ptr_ : nullptr; }
    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Two dead or unset handles compare equal, whatever they once pointed to.
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return !alive(); }

    // Unchecked: may dangle once the target is destroyed.
    T* raw() const { return ptr_; }
    const std::shared_ptr<LifeToken>& token() const { return life_; }

private:
    T& checked() const {
        if (!alive()) throw MissingReference("a reference to a destroyed or unset object was used");
        return *ptr_;
    }
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};
