#pragma once

#include "core/singleton_lookup.hpp"

#include "engine/behaviour.hpp"

namespace Zelmar::Core {

// Singleton<T> for managers whose authored fields include dictionaries and
// nested lists. Lookup, creation, wake, messages and Init are those of
// Singleton<T>, word for word.
template <class T>
class SerializedSingleton : public engine::Behaviour {
public:
    static T& Instance() { return SingletonLookup<T>::Instance(); }
    static bool HasInstance() { return SingletonLookup<T>::Registered() != nullptr; }

    static void GetInstance() { SingletonLookup<T>::GetInstance(); }
    static bool CheckExistedInstance() { return SingletonLookup<T>::CheckExistedInstance(); }
    static bool TryCreateFromTemplate() { return SingletonLookup<T>::TryCreateFromTemplate(); }

    virtual void Init() {}

protected:
    SerializedSingleton() = default;
    void Awake() final {
        if (SingletonLookup<T>::Wake(static_cast<T&>(*this))) {
            Init();
        }
    }
};

} // namespace Zelmar::Core
