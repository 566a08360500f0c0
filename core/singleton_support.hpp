#pragma once

#include <string>

namespace engine {
class SceneObject;
struct Template;
} // namespace engine

namespace Zelmar::Core {

class SingletonAttribute;

// The parts of the singleton lookup that do not depend on the singleton's
// type: messages, template lookup and object creation.
class SingletonSupport final {
public:
    static void WarnDuplicates(const std::string& fullName);
    // The template named by the attribute, or nullptr after the warning that
    // says why there is none.
    static const engine::Template* FindTemplate(const SingletonAttribute& attribute, const std::string& fullName);
    // A copy of the named template has no singleton component on its root.
    static void WarnMissingComponent(const SingletonAttribute& attribute, const std::string& fullName);
    static void LogAwake(const engine::SceneObject& object);
};

} // namespace Zelmar::Core
