/*
 * Keeps a world-space shape for each registered collider, answers ray, sphere and blocker queries
 * from those shapes, and turns trigger overlaps into enter, stay and exit calls on fixed steps. A
 * query first runs SyncAll to bring shapes and grid up to date, then lets the grid fill
 * candidates_, filters them and leaves the exact answer to the shape tests. The work buffers are
 * members shared between calls, so their contents last only until the next call that uses them.
 * Results are sorted or tie-broken by instance ID, so they do not depend on grid or list order.
 */
#include "engine/physics/physics_world.hpp"

#include "engine/behaviour.hpp"
#include "engine/engine.hpp"
#include "engine/lifecycle.hpp"
#include "engine/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/shape_geometry.hpp"
#include "engine/scene_changes.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

bool InMask(int layer, int layerMask) {
    // The cast makes the shift unsigned, so a mask of -1 accepts all 32 layers. With ~(1 << 2),
    // layer 2 yields 0 and layer 3 yields 1. `layer` must be 0 to 31, because a wider shift is
    // undefined.
    return ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

// Changes anywhere up the transform chain (a move, a new parent) change the key.
uint64_t PlacementKey(const Transform& start) {
    uint64_t h = 1469598103934665603ull;
    for (const Transform* t = &start; t; t = t->parent()) {
        h = (h ^ t->version()) * 1099511628211ull;
        // The address separates two parents whose version numbers happen to be equal, so swapping
        // one for the other still changes the key.
        h = (h ^ reinterpret_cast<uintptr_t>(t)) * 1099511628211ull;
    }
    return h;
}

// Packs the first ID into the high half and the second into the low half: IDs 5 and 9 give
// 0x0000000500000009. The order of the arguments matters, so callers must pass the lower ID first
// to get one key per pair. Going through uint32_t keeps a negative ID from spreading its sign bits
// into the other half.
uint64_t PairKey(const Collider& a, const Collider& b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a.GetInstanceID())) << 32) |
           static_cast<uint32_t>(b.GetInstanceID());
}

} // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders freed during static destruction still
    // unregister from a live world.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    // The reused buffers start with a busy level's room, so a new peak of
    // colliders, hits or contacts mid-play does not allocate.
    constexpr size_t ROOM = 512;
    colliders_.reserve(ROOM);
    candidates_.reserve(ROOM);
    hits_.reserve(ROOM);
    found_.reserve(ROOM);
    pairs_.reserve(ROOM);
    nextPairs_.reserve(ROOM);
    events_.reserve(ROOM);
    ResetLayers();
    Engine::Instance().AddSubsystem(this);
}

void PhysicsWorld::Register(Collider& c) {
    // No shape is built here. Raising the change count makes the next SyncAll walk the list
    // instead of returning early.
    ++Collider::changes_;
    c.proxy_.registryIndex = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    ++Collider::changes_;
    // The grid forgets the collider before the list is checked, so this happens even for one that
    // is not in the list.
    grid_.Remove(c);
    int idx = c.proxy_.registryIndex;
    // The slot must really hold this collider. A second call finds the index at -1 and stops here
    // instead of removing somebody else.
    if (idx < 0 || static_cast<size_t>(idx) >= colliders_.size() ||
        colliders_[static_cast<size_t>(idx)] != &c) {
        return;
    }
    // Removal takes constant time by moving the last entry into the gap: taking B out of [A, B, C,
    // D] leaves [A, D, C]. The list therefore does not stay in creation order.
    Collider* last = colliders_.back();
    colliders_[static_cast<size_t>(idx)] = last;
    last->proxy_.registryIndex = idx;
    colliders_.pop_back();
    // Must come after the index of `last` is written: when c is itself the last entry, both lines
    // write the same field and -1 has to win.
    c.proxy_.registryIndex = -1;
}

void PhysicsWorld::Refresh(Collider& c) {
    if (!c.IsAlive()) {
        return;
    }
    auto& p = c.proxy_;
    if (!p.transform) {
        p.transform = &c.transform();
    }
    // The key and the shape revision together describe what the cached shape was built from; if
    // both still match, neither the shape nor the grid needs work.
    uint64_t key = PlacementKey(*p.transform);
    if (p.builtRevision == c.shapeRevision_ && p.placementKey == key) {
        return;
    }
    c.BuildWorldShape(p.shape);
    p.placementKey = key;
    p.builtRevision = c.shapeRevision_;
    grid_.Place(c);
}

void PhysicsWorld::SyncAll() {
    // Runs before every query: when no transform, object or collider changed
    // since the last time, every shape is still in place.
    const uint64_t transforms = Transform::globalVersion();
    const uint64_t scene = SceneChanges::Count();
    const uint64_t shapes = Collider::changes_;
    if (transforms == syncedTransforms_ && scene == syncedScene_ && shapes == syncedShapes_) {
        return;
    }
    // The counts read before the walk are the ones stored, so a change made during the walk still
    // shows up as a difference on the next call.
    syncedTransforms_ = transforms;
    syncedScene_ = scene;
    syncedShapes_ = shapes;
    for (Collider* c : colliders_) {
        // Colliders that take no part keep whatever shape and grid place they had. Queries
        // therefore test activity again before they use a candidate.
        if (!c->enabled_ || !c->IsAlive() || !c->gameObject().activeInHierarchy()) {
            continue;
        }
        const auto& p = c->proxy_;
        if (!p.transform || p.builtRevision != c->shapeRevision_ ||
            p.placementKey != PlacementKey(*p.transform)) {
            Refresh(*c);
        }
    }
}

const detail::WorldShape& PhysicsWorld::ShapeOf(const Collider& c) {
    // Returns the cached shape as it is, without a sync, so it is current only after SyncAll or
    // Refresh.
    return c.proxy_.shape;
}

// ---- Layers ---------------------------------------------------------------

bool PhysicsWorld::LayersInteract(int a, int b) const {
    // A layer outside 0 to 31 interacts with nothing, and the check also keeps the array index and
    // the shift in range.
    if (!ValidLayer(a) || !ValidLayer(b)) {
        return false;
    }
    return ((ignore_[static_cast<size_t>(a)] >> b) & 1u) == 0;
}

void PhysicsWorld::SetLayersInteract(int a, int b, bool interact) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Layer collision: layers must be between 0 and 31 (got " + std::to_string(a) + " and " +
                   std::to_string(b) + ")");
        return;
    }
    // Both rows are written to keep the matrix symmetric: ignoring 12 and 13 sets bit 13 in row 12
    // and bit 12 in row 13. LayersInteract relies on this, as it reads one row only. With a equal
    // to b, both steps set the same bit.
    uint32_t bitB = 1u << b;
    uint32_t bitA = 1u << a;
    auto& rowA = ignore_[static_cast<size_t>(a)];
    auto& rowB = ignore_[static_cast<size_t>(b)];
    if (interact) {
        rowA &= ~bitB;
        rowB &= ~bitA;
    } else {
        rowA |= bitB;
        rowB |= bitA;
    }
}

std::string PhysicsWorld::LayerName(int layer) const {
    return ValidLayer(layer) ? layerNames_[static_cast<size_t>(layer)] : std::string();
}

void PhysicsWorld::SetLayerName(int layer, std::string_view name) {
    if (ValidLayer(layer)) {
        layerNames_[static_cast<size_t>(layer)] = std::string(name);
    }
}

int PhysicsWorld::LayerByName(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this check an empty name would find the first
    // unnamed slot, which is 3 after ResetLayers.
    if (name.empty()) {
        return -1;
    }
    for (size_t i = 0; i < layerNames_.size(); ++i) {
        // If two layers share a name, the lower number wins.
        if (layerNames_[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void PhysicsWorld::ResetLayers() {
    for (auto& n : layerNames_) {
        n.clear();
    }
    // The engine's built-in layers; a project's settings name the rest.
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore_Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
    ignore_.fill(0u);
}

// ---- Queries --------------------------------------------------------------

bool PhysicsWorld::Accepts(const Collider& c, int layerMask, bool hitTriggers) const {
    // The grid can still hold disabled or inactive colliders, so this is where they are dropped.
    if (!c.isActiveAndEnabled() || (c.isTrigger_ && !hitTriggers)) {
        return false;
    }
    return InMask(c.gameObject().layer(), layerMask);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool hitTriggers) {
    Vector3 dir = direction.Normalized();
    // A unit direction makes the ray parameter a world distance. The negated comparison also turns
    // away a NaN maxDistance, which a plain `< 0` test would let through.
    if (dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) {
        return false;
    }
    SyncAll();
    grid_.QueryRay(origin, dir, maxDistance, candidates_);
    bool found = false;
    for (Collider* c : candidates_) {
        if (!Accepts(*c, layerMask, hitTriggers)) {
            continue;
        }
        const auto& shape = c->proxy_.shape;
        // Once something is hit, only nearer or equally near surfaces matter: after a hit at 8, a
        // collider whose bounds begin at 10 fails the cheap test below. `hit.distance` is read
        // only after a hit, since the caller's struct may hold old values.
        float limit = found ? hit.distance : maxDistance;
        if (!detail::RayReachesBounds(shape.bounds, origin, dir, limit)) {
            continue;
        }
        float t = 0.0f;
        Vector3 n;
        if (!detail::RaycastShape(shape, origin, dir, limit, t, n)) {
            continue;
        }
        // Equal distances go to the older collider, so results never depend
        // on the order of cells.
        if (found && t == hit.distance && c->GetInstanceID() > hit.collider->GetInstanceID()) {
            continue;
        }
        // `hit` is written only here, so a cast that finds nothing leaves the caller's struct
        // untouched.
        hit.point = origin + dir * t;
        hit.normal = n;
        hit.distance = t;
        hit.collider = c;
        found = true;
    }
    return found;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, RaycastHit* results, int capacity,
                             float maxDistance, int layerMask, bool hitTriggers) {
    Vector3 dir = direction.Normalized();
    if (!results || capacity <= 0 || dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) {
        return 0;
    }
    SyncAll();
    grid_.QueryRay(origin, dir, maxDistance, candidates_);
    hits_.clear();
    for (Collider* c : candidates_) {
        if (!Accepts(*c, layerMask, hitTriggers)) {
            continue;
        }
        const auto& shape = c->proxy_.shape;
        // The full distance stays the limit here, since farther hits are wanted too.
        if (!detail::RayReachesBounds(shape.bounds, origin, dir, maxDistance)) {
            continue;
        }
        RaycastHit h;
        if (detail::RaycastShape(shape, origin, dir, maxDistance, h.distance, h.normal)) {
            h.point = origin + dir * h.distance;
            h.collider = c;
            hits_.push_back(h);
        }
    }
    std::sort(hits_.begin(), hits_.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) {
            return a.distance < b.distance;
        }
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    // Cutting after the sort keeps the nearest hits: with five hits and a capacity of 3, the two
    // farthest are dropped.
    int n = std::min(capacity, static_cast<int>(hits_.size()));
    std::copy(hits_.begin(), hits_.begin() + n, results);
    return n;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, Collider** results, int capacity, int layerMask,
                                bool hitTriggers) {
    // A zero radius is allowed and tests a single point; negative and NaN radii find nothing.
    if (!results || capacity <= 0 || !(radius >= 0.0f)) {
        return 0;
    }
    SyncAll();
    Bounds box{center - Vector3(radius, radius, radius), center + Vector3(radius, radius, radius)};
    grid_.Query(box, candidates_);
    found_.clear();
    for (Collider* c : candidates_) {
        if (!Accepts(*c, layerMask, hitTriggers)) {
            continue;
        }
        const auto& shape = c->proxy_.shape;
        // The box test is cheap but too generous at the corners: for radius 1, a point at offset
        // (0.9, 0.9, 0.9) lies in the box yet about 1.56 from the centre. The exact test settles
        // it.
        if (shape.bounds.Intersects(box) && detail::SphereOverlapsShape(center, radius, shape)) {
            found_.push_back(c);
        }
    }
    std::sort(found_.begin(), found_.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    int n = std::min(capacity, static_cast<int>(found_.size()));
    std::copy(found_.begin(), found_.begin() + n, results);
    return n;
}

void PhysicsWorld::GatherBlockers(const Collider& mover, const Bounds& region, std::vector<Collider*>& out) {
    SyncAll();
    grid_.Query(region, candidates_);
    out.clear();
    int layer = mover.gameObject().layer();
    const Transform& self = mover.transform();
    for (Collider* c : candidates_) {
        if (c == &mover || c->isTrigger_ || !c->isActiveAndEnabled()) {
            continue;
        }
        // Testing the bounds against the region here keeps the result exact, however coarse the
        // grid's candidates are.
        if (!LayersInteract(layer, c->gameObject().layer()) || !c->proxy_.shape.bounds.Intersects(region)) {
            continue;
        }
        if (c->transform().IsChildOf(self)) {
            continue; // the mover does not collide with its own parts
        }
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

// ---- Trigger contacts ------------------------------------------------------

void PhysicsWorld::FixedStep(float /*fixedDeltaTime*/) {
    // FindContacts reads cached shapes and does not sync, so this has to come first.
    SyncAll();
    grid_.RecomputeOccupied();
    FindContacts();

    // Compare with the last step: new pairs enter, kept pairs stay, lost pairs
    // exit -- unless a side stopped taking part (disabled, deactivated or
    // destroyed), which ends the contact silently.
    events_.clear();
    // Both lists are sorted by key, so one merge pass pairs them up. With old keys {3, 7} and new
    // keys {7, 9}, 3 exits, 7 stays and 9 enters.
    size_t i = 0;
    size_t j = 0;
    while (i < pairs_.size() || j < nextPairs_.size()) {
        if (j == nextPairs_.size() || (i < pairs_.size() && pairs_[i].key < nextPairs_[j].key)) {
            const ContactPair& gone = pairs_[i++];
            Collider* a = gone.a.Get();
            Collider* b = gone.b.Get();
            if (a && b && a->isActiveAndEnabled() && b->isActiveAndEnabled()) {
                events_.push_back({ContactEvent::Exit, gone.a, gone.b});
            }
        } else if (i == pairs_.size() || nextPairs_[j].key < pairs_[i].key) {
            const ContactPair& fresh = nextPairs_[j++];
            events_.push_back({ContactEvent::Enter, fresh.a, fresh.b});
        } else {
            events_.push_back({ContactEvent::Stay, nextPairs_[j].a, nextPairs_[j].b});
            ++i;
            ++j;
        }
    }
    // The new contacts become the baseline for the next step before any handler runs; swapping
    // lets both buffers keep their capacity.
    pairs_.swap(nextPairs_);
    nextPairs_.clear();

    // Each kind gets its own pass over all events, so an object crossing from one zone to another
    // hears the exit before the enter.
    Deliver(ContactEvent::Exit);
    Deliver(ContactEvent::Enter);
    Deliver(ContactEvent::Stay);
}

void PhysicsWorld::FindContacts() {
    nextPairs_.clear();
    for (Collider* t : colliders_) {
        // Only triggers start a search, so two solid colliders never form a pair.
        if (!t->isTrigger_ || !t->isActiveAndEnabled()) {
            continue;
        }
        const auto& shape = t->proxy_.shape;
        int layer = t->gameObject().layer();
        grid_.Query(shape.bounds, candidates_);
        for (Collider* o : candidates_) {
            if (o == t || !o->isActiveAndEnabled()) {
                continue;
            }
            // Two triggers would meet twice; the younger one records the pair.
            if (o->isTrigger_ && o->GetInstanceID() < t->GetInstanceID()) {
                // For triggers with IDs 4 and 9, the pass for 9 stops here and the pass for 4
                // records the pair.
                continue;
            }
            // Colliders on one and the same object do not contact each other; those on a parent
            // and its child can.
            if (&o->gameObject() == &t->gameObject() || !LayersInteract(layer, o->gameObject().layer())) {
                continue;
            }
            const auto& other = o->proxy_.shape;
            if (!shape.bounds.Intersects(other.bounds) || !detail::ShapesOverlap(shape, other)) {
                continue;
            }
            // Ordering by ID gives a pair the same key on each step, whichever side is the
            // trigger, so the merge in FixedStep recognises it.
            Collider* lo = t->GetInstanceID() < o->GetInstanceID() ? t : o;
            Collider* hi = lo == t ? o : t;
            // The pair outlives this step, so it holds Refs, which FixedStep and Deliver check for
            // destroyed colliders.
            nextPairs_.push_back({PairKey(*lo, *hi), Ref<Collider>(lo), Ref<Collider>(hi)});
        }
    }
    std::sort(nextPairs_.begin(), nextPairs_.end(),
              [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
}

void PhysicsWorld::Deliver(ContactEvent kind) {
    // Handlers may add contacts' objects, move or destroy them; events_ is
    // only rebuilt by the next step, so indexing stays valid.
    for (size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].kind != kind) {
            continue;
        }
        Collider* a = events_[i].a.Get();
        Collider* b = events_[i].b.Get();
        if (!a || !b) {
            continue; // destroyed by an earlier handler in this step
        }
        DeliverTo(a->gameObject(), kind, *b);
        // The first side's handlers may have destroyed either collider, so both are looked up
        // again before the second side is told.
        a = events_[i].a.Get();
        b = events_[i].b.Get();
        if (a && b) {
            DeliverTo(b->gameObject(), kind, *a);
        }
    }
}

void PhysicsWorld::DeliverTo(SceneObject& target, ContactEvent kind, Collider& other) {
    if (!target.IsAlive()) {
        return;
    }
    // Index walk: a handler may add components to its own object.
    size_t n = target.components().size();
    // The count is taken up front, so components added by a handler miss this event; the second
    // bound covers a handler that removes some.
    for (size_t k = 0; k < n && k < target.components().size(); ++k) {
        auto* b = ComponentCast<Behaviour>(target.components()[k].get());
        // Tested just before each call, so a behaviour switched off by an earlier handler is
        // passed over.
        if (!b || !b->isActiveAndEnabled()) {
            continue;
        }
        switch (kind) {
        case ContactEvent::Enter:
            Lifecycle::TriggerEnter(*b, other);
            break;
        case ContactEvent::Stay:
            Lifecycle::TriggerStay(*b, other);
            break;
        case ContactEvent::Exit:
            Lifecycle::TriggerExit(*b, other);
            break;
        }
    }
}

void PhysicsWorld::Clear() {
    // Forces the next SyncAll to walk the colliders. The collider list and the grid are kept;
    // contacts are dropped without exit events, so a pair still touching enters again on the next
    // step.
    syncedShapes_ = ~uint64_t{0};
    pairs_.clear();
    nextPairs_.clear();
    events_.clear();
    ResetLayers();
}

} // namespace engine
