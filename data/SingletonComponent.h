#pragma once
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

// Base of the managers that exist once in the scene (GameManager, SaveManager, Audio_Manager), each
// reached as T::Instance().
template <class T> class SingletonComponent : public Component {
public:
    // The one T of the loaded scene, looked up again when the registered one is gone. Null (and an
    // error line) when no scene object carries a T.
    static T* Instance() {
        if (instance.alive()) return instance.get();
        Scene* scene = Scene::current();
        T* found = scene ? scene->template FindObjectOfType<T>() : nullptr;
        instance = Ref<T>(found);
        if (!found) Log::error(typeName() + " をアタッチしているGameObjectはありません");
        return found;
    }

    // Registers this component, or removes it when another T already holds the place.
    bool CheckInstance() {
        T* self = static_cast<T*>(this);
        if (!instance.alive()) {
            instance = Ref<T>(self);
            return true;
        }
        if (Instance() == self) return true;
        DestroySelf(); // the component only; its object and the object's other parts stay
        return false;
    }

protected:
    // Derived managers call this first, then go on with their own creation whatever it returned.
    void Awake() override { CheckInstance(); }

private:
    static std::string typeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
    }

    static inline Ref<T> instance;
};
