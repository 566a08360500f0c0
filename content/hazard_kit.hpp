#pragma once

#include "content/template_tuning.hpp"

#include "engine/math/vector3.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AnimatorController;
class Collider;
class SceneObject;
class Transform;
} // namespace engine

// The shared pieces of the trap and boss templates: their materials
// (data/templates/hazard_materials.json), primitive models with a dark
// outline, trigger shapes, named points and the animators with their clip
// events, all read from the templates' tuning.
class HazardKit final {
public:
    static constexpr std::string_view MATERIALS_FILE = "templates/hazard_materials.json";

    // Registers the hazard materials (and the room's) once per process.
    static void LoadMaterials();

    // The parts of a model under `parent` (the format of ModelKit::Parts).
    // With an outline ({"material", "grow", "back", "anchored"}), each part
    // not marked "outline": false also gets a dark shell `grow` larger on
    // every axis and moved by `back` (local space) so it shows as a rim
    // behind the part. Anchored rims keep the world's axes (an
    // OutlineAnchor), for round parts of models that turn as they fly.
    static void Model(engine::Transform& parent, const std::vector<TemplateTuning>& parts,
                      const TemplateTuning& outline);
    // A child at a local position and Euler rotation ("position", "euler").
    static engine::Transform& Point(engine::Transform& parent, std::string name, const TemplateTuning& point);
    // A trigger collider on `object`: {"shape": "Box" | "Sphere" | "Capsule",
    // "center", "size" (box), "radius" and "height" (sphere, capsule)}.
    static engine::Collider& Trigger(engine::SceneObject& object, const TemplateTuning& trigger);

    // An animator controller with the triggers "Attack" and "Idle" (and the
    // boolean "Jump" when `withJump`) and the states of `animator`:
    // {"states": [{"name", "length", "loop", "events": [{"name", "time"}]}],
    //  "attackEndsOnIdle": bool}. Idle goes to Attack on "Attack"; Attack
    // returns to Idle at the end of its clip, once "Idle" has been fired
    // when attackEndsOnIdle. With a jump, Idle and Jump follow "Jump".
    static std::shared_ptr<engine::AnimatorController> Controller(std::string name, const TemplateTuning& animator,
                                                                  bool withJump = false);
};
