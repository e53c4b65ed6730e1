#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>

// Remembered answers of "is this component a T, and where is its T part": a dynamic_cast walks the class
// tree and compares type names, and the start of a scene asks it thousands of times for a few dozen
// kinds of component. The answer depends only on the component's own class (no component class uses
// virtual inheritance, so the place of a base inside an object is fixed by its class), so it is asked
// once per pair of classes. Each thread keeps its own answers.
class TypeCasts {
public:
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;  // not asked yet
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN + 1; // not a T

    // The offset from an object of class `from` to its `to` part, kNone, or kUnknown.
    static std::ptrdiff_t find(const std::type_info& to, const std::type_info& from);
    static void remember(const std::type_info& to, const std::type_info& from, std::ptrdiff_t offset);

    // dynamic_cast<T*>(p), asked once per class of *p. The offset is kept from the start of the whole
    // object, so it holds whichever base class the pointer is asked through.
    template <class T, class B> static T* cast(B* p) {
        if (!p) return nullptr;
        const std::type_info& from = typeid(*p);
        char* whole = static_cast<char*>(dynamic_cast<void*>(p));
        std::ptrdiff_t offset = find(typeid(T), from);
        if (offset == kUnknown) {
            T* t = dynamic_cast<T*>(p);
            offset = t ? reinterpret_cast<char*>(t) - whole : kNone;
            remember(typeid(T), from, offset);
            return t;
        }
        if (offset == kNone) return nullptr;
        return reinterpret_cast<T*>(whole + offset);
    }
};
