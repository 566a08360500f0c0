#pragma once

#include "core/singleton_lookup.hpp"

#include "engine/behaviour.hpp"

namespace Zelmar::Core {

// Base of manager behaviours: exactly one T, reached through Instance() from
// anywhere. The instance is the first T found in the loaded scenes, or a copy
// of the template named by T's SingletonAttribute, or a new empty object; it
// stays registered until its object is destroyed, and the next access after
// that looks again.
//
// Subclasses do their set-up in Init, which runs once, on the kept instance,
// when it wakes. Awake belongs to the base.
template <class T>
class Singleton : public engine::Behaviour {
public:
    // Never empty: runs the lookup (and creates the instance) when needed.
    static T& Instance() { return SingletonLookup<T>::Instance(); }
    // True when an instance is registered, without looking or creating.
    static bool HasInstance() { return SingletonLookup<T>::Registered() != nullptr; }

    static void GetInstance() { SingletonLookup<T>::GetInstance(); }
    static bool CheckExistedInstance() { return SingletonLookup<T>::CheckExistedInstance(); }
    static bool TryCreateFromTemplate() { return SingletonLookup<T>::TryCreateFromTemplate(); }

    virtual void Init() {}

protected:
    Singleton() = default;
    void Awake() final {
        if (SingletonLookup<T>::Wake(static_cast<T&>(*this))) {
            Init();
        }
    }
};

} // namespace Zelmar::Core
