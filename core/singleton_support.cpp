/*
 * Logs the singleton lookup's messages and loads the template an attribute names. Type names
 * arrive as text, so none of this has to be a template itself. A null result from FindTemplate
 * sends the lookup on to creating an empty object.
 */
#include "core/singleton_support.hpp"

#include "core/singleton_attribute.hpp"

#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"

namespace Zelmar::Core {

void SingletonSupport::WarnDuplicates(const std::string& fullName) {
    engine::Log::Warning("There is more than one instance of Singleton of type \"" + fullName +
                         "\". Keeping the first. Destroying the others.");
}

const engine::Template* SingletonSupport::FindTemplate(const SingletonAttribute& attribute,
                                                       const std::string& fullName) {
    // An empty name gets its own warning and never reaches the resource store.
    if (attribute.Name.empty()) {
        engine::Log::Warning("prefab name is empty " + fullName);
        return nullptr;
    }
    const engine::Template* found = engine::Resources::LoadTemplate(attribute.Name);
    if (!found) {
        engine::Log::Warning("Cannot find prefab of " + fullName + "! Put prefab of" + fullName +
                             " into Resources folder");
    }
    // Still null after the warning above, which TryCreateFromTemplate turns into false.
    return found;
}

// Logged before the lookup destroys the unusable copy.
void SingletonSupport::WarnMissingComponent(const SingletonAttribute& attribute, const std::string& fullName) {
    engine::Log::Warning("Prefab " + attribute.Name + " has no " + fullName + " component");
}

void SingletonSupport::LogAwake(const engine::SceneObject& object) {
    engine::Log::Info("Singleton Awake " + object.name);
}

} // namespace Zelmar::Core
