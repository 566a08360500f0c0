#pragma once

#include "core/singleton.hpp"

namespace Zelmar::Core {

// Singleton<T> for managers whose authored fields include dictionaries and
// nested lists. Here every behaviour can hold such fields, so it is the same
// base under its own name: lookup, creation, wake, messages and Init are
// those of Singleton<T>.
template <class T>
class SerializedSingleton : public Singleton<T> {
protected:
    SerializedSingleton() = default;
};

} // namespace Zelmar::Core
