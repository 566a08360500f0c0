#pragma once

#include <string_view>

namespace engine {

class Behaviour;
class Collider;
class SceneObject;

// The gateway through which engine systems call a behaviour's hooks. Game
// code never calls these.
class Lifecycle final {
public:
    static void TriggerEnter(Behaviour& b, Collider& other);
    static void TriggerStay(Behaviour& b, Collider& other);
    static void TriggerExit(Behaviour& b, Collider& other);
    static void ApplicationPause(Behaviour& b, bool paused);
    static void ApplicationQuit(Behaviour& b);
    // Frame passes: 0 FixedUpdate, 1 Update, 2 LateUpdate.
    static void CallPass(Behaviour& b, int pass);
    static void CallStart(Behaviour& b);

    // Internal: activation and destruction walks (see SceneObject::SetActive).
    static void Activate(SceneObject& root);
    static void Deactivate(SceneObject& root);
    static void DestroyTree(SceneObject& root);
    // Destroys one behaviour: OnDisable, OnDestroy, then its Refs read absent.
    static void DestroyBehaviour(Behaviour& b);
    static void WakeBehaviour(Behaviour& b);
    static void EnableBehaviour(Behaviour& b);
    static void DisableBehaviour(Behaviour& b);
    // Batch building (scene load, Instantiate): objects made inside wake only
    // when the outermost batch ends, all together in execution order.
    static void BeginBuild();
    static void EndBuild();
    static bool Building();
};

} // namespace engine
