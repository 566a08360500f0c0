/*
 * Finds the template for a kind, takes copies from that template's pool and gives them back.
 * List-based calls build a What for error lines and look the template up with Slot; pooled takes
 * then go through Take, and through Expect where a behaviour is required, while returns go through
 * Return. A copy must be returned under the kind it was taken with, because the kind alone selects
 * the pool. Bosses stay outside the pools and are instantiated directly.
 */
#include "gameplay/object_pool.hpp"

#include "gameplay/boss.hpp"
#include "gameplay/diamond.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/projectile.hpp"
#include "gameplay/trap.hpp"

#include "core/pool/fast_pool.hpp"
#include "core/pool/fast_pool_manager.hpp"
#include "engine/log.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"
#include "engine/tween/tweens.hpp"

#include <string>

namespace {

using Zelmar::Core::Runtime::Pool::FastPool;
using Zelmar::Core::Runtime::Pool::FastPoolManager;

// Tweens target transforms (moves, jumps) or components (value tweens).
void StopTweens(engine::SceneObject& object) {
    for (const auto& component : object.components()) {
        if (component->IsAlive()) {
            engine::Tweens::KillTarget(component.get());
        }
    }
    engine::Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        // The recursion covers the whole live tree, since a tween may run on a nested part rather
        // than the root; a dead child is skipped with everything below it.
        if (engine::Transform* child = t.GetChild(i); child != nullptr && child->gameObject().IsAlive()) {
            StopTweens(child->gameObject());
        }
    }
}

} // namespace

const ObjectPool& ObjectPool::Current() {
    static const ObjectPool empty;
    const std::shared_ptr<ObjectPool>& pool = GameManager::Instance().objectPool;
    if (!pool) {
        // Static, so the error is logged once however often callers ask for the pool.
        static bool reported = false;
        if (!reported) {
            reported = true;
            engine::Log::Error("ObjectPool: the game manager holds no object pool; nothing can be spawned");
        }
        // Its lists are empty and its templates null, so every take yields nullptr and callers
        // need no separate check for a missing pool.
        return empty;
    }
    // The reference does not share ownership: it is valid only while something still holds the
    // pool, so ask again rather than keep it.
    return *pool;
}

const engine::Template* ObjectPool::Slot(const std::vector<const engine::Template*>& list, int index) {
    // The size is cast to int so that both comparisons are signed. With three entries, 0 to 2 pass
    // while -1 and 3 give nullptr; an entry in range may be null too, and callers treat both cases
    // alike.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return nullptr;
    }
    return list[static_cast<size_t>(index)];
}

engine::SceneObject* ObjectPool::Take(const engine::Template* source, What what, engine::Transform* parent) {
    if (source == nullptr) {
        engine::Log::Error("ObjectPool: no template for " + what.Text());
        return nullptr;
    }
    FastPool* pool = FastPoolManager::GetPool(source, true);
    return pool != nullptr ? pool->FastInstantiate(parent) : nullptr;
}

void ObjectPool::Return(const engine::Template* source, engine::SceneObject* object, What what) {
    // Null and already destroyed objects are ignored without a message, so callers need not check
    // before returning something.
    if (object == nullptr || !object->IsAlive()) {
        return;
    }
    // Done before the pool lookup, so tweens also stop on an object that ends up merely hidden.
    StopTweens(*object);
    FastPool* pool = source != nullptr ? FastPoolManager::GetPool(source, true) : nullptr;
    if (pool == nullptr) {
        // Nowhere to keep it: out of sight is the best that can be done.
        engine::Log::Error("ObjectPool: no pool to return " + object->name + " to (" + what.Text() + ")");
        object->SetActive(false);
        return;
    }
    pool->FastDestroy(object);
}

// The definition can stay in this source file because every call is here; a call from an inline
// method in the header would need it moved there.
template <class T>
T* ObjectPool::Expect(const engine::Template* source, engine::SceneObject* copy, What what) {
    // Take has already reported a missing template, so a second error line is avoided.
    if (copy == nullptr) {
        return nullptr;
    }
    if (T* component = copy->GetComponent<T>()) {
        return component;
    }
    engine::Log::Error("ObjectPool: " + what.Text() + " (" + copy->name + ") lacks its behaviour");
    // The same source selects the same pool, so a rejected copy goes back where it came from.
    Return(source, copy, what);
    return nullptr;
}

std::string ObjectPool::What::Text() const {
    // With list "traps", index 2 gives "traps[2]", while the default -1 gives just the name, as
    // for "diamond".
    return index < 0 ? std::string(list) : std::string(list) + "[" + std::to_string(index) + "]";
}

Trap* ObjectPool::SpawnTrap(TrapType type) const {
    // What keeps only a view of the name, so pass a string literal or other text that outlives it.
    const What what{"traps", static_cast<int>(type)};
    const engine::Template* source = Slot(traps, what.index);
    return Expect<Trap>(source, Take(source, what), what);
}

void ObjectPool::DestroyTrap(TrapType type, engine::SceneObject* object) const {
    const What what{"traps", static_cast<int>(type)};
    Return(Slot(traps, what.index), object, what);
}

void ObjectPool::DestroyTrap(TrapType type, engine::Component* object) const {
    // The conditional yields a SceneObject pointer, which selects the other overload instead of
    // calling this one again; a null component becomes a null object, which Return ignores.
    DestroyTrap(type, object != nullptr ? &object->gameObject() : nullptr);
}

Projectile* ObjectPool::SpawnProjectile(TrapType type) const {
    const What what{"Projectiles", static_cast<int>(type)};
    const engine::Template* source = Slot(Projectiles, what.index);
    return Expect<Projectile>(source, Take(source, what), what);
}

void ObjectPool::DestroyProjectile(TrapType type, engine::SceneObject* object) const {
    const What what{"Projectiles", static_cast<int>(type)};
    Return(Slot(Projectiles, what.index), object, what);
}

void ObjectPool::DestroyProjectile(TrapType type, engine::Component* object) const {
    DestroyProjectile(type, object != nullptr ? &object->gameObject() : nullptr);
}

engine::SceneObject* ObjectPool::SpawnBossProjectile(BossType type) const {
    const What what{"bossProjectiles", static_cast<int>(type)};
    // Handed out as a plain scene object: no behaviour is checked, so the caller looks up what it
    // needs.
    return Take(Slot(bossProjectiles, what.index), what);
}

void ObjectPool::DestroyBossProjectile(BossType type, engine::SceneObject* object) const {
    const What what{"bossProjectiles", static_cast<int>(type)};
    Return(Slot(bossProjectiles, what.index), object, what);
}

engine::SceneObject* ObjectPool::SpawnTrapEffect(TrapType type) const {
    const What what{"trapEffects", static_cast<int>(type)};
    return Take(Slot(trapEffects, what.index), what);
}

void ObjectPool::DestroyTrapEffect(TrapType type, engine::SceneObject* object) const {
    const What what{"trapEffects", static_cast<int>(type)};
    Return(Slot(trapEffects, what.index), object, what);
}

engine::SceneObject* ObjectPool::SpawnGameEffect(GameEffectType type, engine::Transform* parent) const {
    const What what{"gameEffects", static_cast<int>(type)};
    return Take(Slot(gameEffects, what.index), what, parent);
}

engine::SceneObject* ObjectPool::SpawnGameEffect(GameEffectType type, engine::Vector3 position,
                                                 engine::Quaternion rotation) const {
    engine::SceneObject* effect = SpawnGameEffect(type);
    // A reused copy may still sit under its last parent, so it is placed in world space after the
    // take, not relative to that parent.
    if (effect != nullptr) {
        effect->transform().SetPositionAndRotation(position, rotation);
    }
    return effect;
}

void ObjectPool::DestroyGameEffect(GameEffectType type, engine::SceneObject* object) const {
    const What what{"gameEffects", static_cast<int>(type)};
    Return(Slot(gameEffects, what.index), object, what);
}

Diamond* ObjectPool::SpawnDiamond() const {
    return Expect<Diamond>(diamond, Take(diamond, What{"diamond"}), What{"diamond"});
}

void ObjectPool::DestroyDiamond(engine::SceneObject* object) const {
    Return(diamond, object, What{"diamond"});
}

void ObjectPool::DestroyFlyUiText(engine::SceneObject* object) const {
    Return(flyTxtUI, object, What{"flyTxtUI"});
}

void ObjectPool::Warm() const {
    if (FastPoolManager::Instance() == nullptr) {
        return;
    }
    // The braces hold pointers, so no vector is copied. The boss list is left out because
    // SpawnBoss uses no pool; a new pooled list has to be added here to be warmed.
    for (const auto* list : {&traps, &Projectiles, &bossProjectiles, &trapEffects, &gameEffects}) {
        for (const engine::Template* source : *list) {
            // An empty slot is passed over quietly here; the error line comes only when that kind
            // is taken.
            if (source != nullptr) {
                FastPoolManager::GetPool(source, true);
            }
        }
    }
    for (const engine::Template* source : {diamond, flyTxtUI}) {
        if (source != nullptr) {
            FastPoolManager::GetPool(source, true);
        }
    }
}

Boss* ObjectPool::SpawnBoss(BossType type) const {
    const What what{"bossList", static_cast<int>(type)};
    const engine::Template* source = Slot(bossList, what.index);
    // Checked here because this path does not go through Take, which reports a missing template
    // for the pooled kinds.
    if (source == nullptr) {
        engine::Log::Error("ObjectPool: no template for " + what.Text());
        return nullptr;
    }
    engine::SceneObject* copy = engine::Instantiate(*source);
    if (Boss* boss = copy->GetComponent<Boss>()) {
        return boss;
    }
    engine::Log::Error("ObjectPool: " + what.Text() + " (" + copy->name + ") lacks its behaviour");
    // Destroyed rather than given to Return, since this copy came from no pool.
    engine::Destroy(copy);
    return nullptr;
}
