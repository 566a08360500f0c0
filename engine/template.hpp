#pragma once

#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

#include <functional>
#include <string>

namespace engine {

class Component;
class SceneObject;
class Transform;

// A named, authored builder of an object tree: the root object is made for
// it (named after the template) and `build` adds components, their authored
// values and children. Nothing in the tree wakes until the build is over.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
    // Makes the root object; null makes one with a plain Transform. UI
    // templates pass &SceneObject::CreateWith<RectTransform> so their root
    // lays out inside the parent's rectangle.
    SceneObject* (*createRoot)(std::string name, Transform* parent) = nullptr;
};

// Builds a copy of the template under `parent` (or at the root of the active
// scene), places it, then wakes the active objects of the tree in execution
// order. Returns the root.
SceneObject* Instantiate(const Template& source, Transform* parent = nullptr);
SceneObject* Instantiate(const Template& source, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);
// Copies an existing object. One built from a template is rebuilt from that
// template, then takes the source root's name, activity and local transform
// (so a copy of an inactive source starts inactive). Any other object is
// copied component by component (components that cannot copy themselves are
// left out, with a warning).
SceneObject* Instantiate(const SceneObject& source, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& source, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);

// Internal: the build and copy paths behind Instantiate.
class Templates final {
public:
    static SceneObject* Build(const Template& t, Transform* parent, const Vector3* pos, const Quaternion* rot);
    static SceneObject* Copy(const SceneObject& source, Transform* parent, const Vector3* pos,
                             const Quaternion* rot);

private:
    static SceneObject* CopyTree(const SceneObject& src, Transform* parent);
};

// Destroys an object with its subtree: OnDisable and OnDestroy run at once
// (children first), Refs read absent from then on, memory goes at the end of
// the frame. Destroying twice is harmless.
void Destroy(SceneObject* object);
// Destroys after `delaySeconds` of game time.
void Destroy(SceneObject* object, float delaySeconds);
// Destroys one component (a Transform cannot be destroyed alone).
void Destroy(Component* component);

} // namespace engine
