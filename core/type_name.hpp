#pragma once

#include <string>
#include <typeinfo>

namespace Zelmar::Core {

// Namespace-qualified class names ("Zelmar::Ads::AdManager", "GameManager"),
// used to name singleton objects and in their warnings.
class TypeName final {
public:
    static std::string Of(const std::type_info& type);

    template <class T>
    static const std::string& Full() {
        static const std::string name = Of(typeid(T));
        return name;
    }
};

} // namespace Zelmar::Core
