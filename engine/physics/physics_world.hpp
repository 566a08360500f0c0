#pragma once

#include "engine/object.hpp"
#include "engine/physics/broad_phase.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/world_shape.hpp"
#include "engine/subsystem.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class SceneObject;

// The engine's physics subsystem: the list of colliders, their cached world
// shapes and broad phase, the layer table and collision matrix, the queries
// behind Physics, and the trigger contacts reported on fixed steps. It
// registers itself with the Engine on first use and lives for the whole
// process. Game code goes through Physics and the collider components.
class PhysicsWorld final : public Subsystem {
public:
    static PhysicsWorld& Get();

    void FixedStep(float fixedDeltaTime) override;
    // Drops contact state and restores the default layer table and matrix.
    void Clear() override;

    void Register(Collider& c);
    void Unregister(Collider& c);
    // Re-places one collider if its transform chain or shape changed.
    void Refresh(Collider& c);
    // Re-places every collider that takes part, so queries see transforms
    // written since the last step.
    void SyncAll();

    // Layer table and collision matrix.
    bool LayersInteract(int a, int b) const;
    void SetLayersInteract(int a, int b, bool interact);
    std::string LayerName(int layer) const;
    void SetLayerName(int layer, std::string_view name);
    int LayerByName(std::string_view name) const;
    void ResetLayers();

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 bool hitTriggers);
    int RaycastAll(Vector3 origin, Vector3 direction, RaycastHit* results, int capacity, float maxDistance,
                   int layerMask, bool hitTriggers);
    int OverlapSphere(Vector3 center, float radius, Collider** results, int capacity, int layerMask,
                      bool hitTriggers);

    // Solid colliders that block `mover` (by the matrix, with the mover's
    // object layer) and whose bounds touch `region`; never the mover's own
    // object or its descendants. The shapes are current.
    void GatherBlockers(const Collider& mover, const Bounds& region, std::vector<Collider*>& out);
    static const detail::WorldShape& ShapeOf(const Collider& c);

    // Trigger pairs in contact after the last fixed step (diagnostics, tests).
    int contactCount() const { return static_cast<int>(pairs_.size()); }

private:
    enum class ContactEvent : uint8_t { Enter, Stay, Exit };
    struct ContactPair {
        uint64_t key = 0;
        Ref<Collider> a;
        Ref<Collider> b;
    };
    struct PendingEvent {
        ContactEvent kind;
        Ref<Collider> a;
        Ref<Collider> b;
    };

    PhysicsWorld();
    bool Accepts(const Collider& c, int layerMask, bool hitTriggers) const;
    void FindContacts();
    void Deliver(ContactEvent kind);
    static void DeliverTo(SceneObject& target, ContactEvent kind, Collider& other);

    std::vector<Collider*> colliders_;
    // What SyncAll last brought the shapes up to date with.
    uint64_t syncedTransforms_ = ~uint64_t{0};
    uint64_t syncedScene_ = ~uint64_t{0};
    uint64_t syncedShapes_ = ~uint64_t{0};
    BroadPhase grid_;
    // Reused buffers: candidates of one query, hits, overlaps, contacts.
    std::vector<Collider*> candidates_;
    std::vector<RaycastHit> hits_;
    std::vector<Collider*> found_;
    std::vector<ContactPair> pairs_;
    std::vector<ContactPair> nextPairs_;
    std::vector<PendingEvent> events_;

    std::array<std::string, 32> layerNames_;
    // Bit b of ignore_[a]: layers a and b do not interact.
    std::array<uint32_t, 32> ignore_{};
};

} // namespace engine
