#pragma once

#include <string>
#include <utility>

namespace Zelmar::Core {

// Class-level annotation read by the singleton lookup. A singleton class
// carries it as a static constant named SINGLETON_ATTRIBUTE:
//
//   class AdManager final : public SerializedSingleton<AdManager> {
//   public:
//       static inline const SingletonAttribute SINGLETON_ATTRIBUTE{"AdManger", true};
//   };
class SingletonAttribute final {
public:
    SingletonAttribute(std::string name, bool isDontDestroy) : Name(std::move(name)), IsDontDestroy(isDontDestroy) {}
    explicit SingletonAttribute(std::string name) : SingletonAttribute(std::move(name), false) {}

    // Template in the resource store to create the instance from when the
    // loaded scenes hold none.
    std::string Name;
    // The instance's object survives scene changes.
    bool IsDontDestroy;
};

} // namespace Zelmar::Core
