#pragma once

#include "core/singleton_attribute.hpp"
#include "core/singleton_support.hpp"
#include "core/type_name.hpp"

#include "engine/engine.hpp"
#include "engine/object.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"

#include <concepts>
#include <vector>

namespace Zelmar::Core {

// A singleton class opts into template creation and survival across scene
// changes with a static SingletonAttribute named SINGLETON_ATTRIBUTE.
template <class T>
concept AnnotatedSingleton = requires {
    { T::SINGLETON_ATTRIBUTE } -> std::convertible_to<const SingletonAttribute&>;
};

// The lookup, creation and wake rules shared by Singleton<T> and
// SerializedSingleton<T>, with the one registered instance of T.
//
// Lookup (GetInstance), first that succeeds:
//   1. the first live T in the loaded scenes (others are destroyed, with a warning);
//   2. a copy of the template the attribute names;
//   3. a new empty object carrying a T.
// Then, for an annotated T with IsDontDestroy, the object survives scene changes.
template <class T>
class SingletonLookup final {
public:
    // The registered instance, or nullptr; never runs the lookup.
    static T* Registered() { return _instance.Get(); }

    static T& Instance() {
        if (!_instance) {
            GetInstance();
        }
        return *_instance.Get();
    }

    static void GetInstance() {
        if (_instance) {
            return;
        }
        if (!CheckExistedInstance() && !TryCreateFromTemplate()) {
            // Named before the component is added: the component wakes at once
            // and logs its object's name.
            engine::SceneObject* object = engine::SceneObject::Create(TypeName::Full<T>());
            T& added = object->AddComponent<T>();
            _instance = &added;
            object->name = TypeName::Full<T>();
        }
        if constexpr (AnnotatedSingleton<T>) {
            const SingletonAttribute& attribute = T::SINGLETON_ATTRIBUTE;
            if (attribute.IsDontDestroy && _instance) {
                engine::DontDestroyOnLoad(&_instance->gameObject());
            }
        }
    }

    static bool CheckExistedInstance() {
        std::vector<T*> found;
        engine::FindObjectsOfType<T>(found);
        if (found.empty()) {
            return false;
        }
        T* kept = found.front();
        _instance = kept;
        if (found.size() > 1) {
            SingletonSupport::WarnDuplicates(TypeName::Full<T>());
            for (std::size_t i = 1; i < found.size(); ++i) {
                // A second T on the kept object's own scene object goes alone;
                // destroying the object would take the kept instance with it.
                if (&found[i]->gameObject() == &kept->gameObject()) {
                    engine::Destroy(found[i]);
                } else {
                    engine::Destroy(&found[i]->gameObject());
                }
            }
        }
        return true;
    }

    static bool TryCreateFromTemplate() {
        if constexpr (AnnotatedSingleton<T>) {
            const SingletonAttribute& attribute = T::SINGLETON_ATTRIBUTE;
            const engine::Template* source = SingletonSupport::FindTemplate(attribute, TypeName::Full<T>());
            if (!source) {
                return false;
            }
            engine::SceneObject* object = engine::Instantiate(*source);
            T* component = object->GetComponent<T>();
            if (!component) {
                SingletonSupport::WarnMissingComponent(attribute, TypeName::Full<T>());
                engine::Destroy(object);
                return false;
            }
            _instance = component;
            object->name = TypeName::Full<T>();
            return true;
        } else {
            return false;
        }
    }

    // The wake of any T: keeps the first instance and destroys later ones.
    // True when self is the kept instance, whose Init the caller then runs.
    static bool Wake(T& self) {
        if (!_instance) {
            GetInstance();
        } else if (_instance.Get() != &self) {
            engine::Destroy(&self.gameObject());
        }
        // The lookup may have kept an instance found before this one, and
        // destroyed this one as its duplicate.
        const bool duplicate = _instance.Get() != &self;
        SingletonSupport::LogAwake(self.gameObject());
        return !duplicate;
    }

private:
    static inline engine::Ref<T> _instance;
};

} // namespace Zelmar::Core
