#pragma once

#include "gameplay/content_enums.hpp"
#include "gameplay/game_effect_type.hpp"

#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/scene_object.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class Transform;
struct Template;
} // namespace engine
class Boss;
class Diamond;
class FlyUIText;
class Projectile;
class Trap;

// The game's typed take and return operations over the pool kit: a data
// asset of template lists indexed by kind. Every take asks the pool manager
// for the template's pool (made on first use) and takes a copy; every
// return gives the copy back to that pool after stopping the tweens that
// still run on it, so a late completion never acts on a copy reused since.
//
// Takes other than SpawnGameEffect give no parent: a cached copy comes back
// under its last parent, a fresh one at the top of the scene, at local
// position zero with identity rotation; the caller places it. A kind with
// no template, or a copy without the expected component, is reported and
// yields nullptr.
class ObjectPool final {
public:
    // The pool of the running game (GameManager's), or an empty one.
    static const ObjectPool& Current();

    Trap* SpawnTrap(TrapType type) const;
    void DestroyTrap(TrapType type, engine::SceneObject* object) const;
    void DestroyTrap(TrapType type, engine::Component* object) const;

    Projectile* SpawnProjectile(TrapType type) const;
    void DestroyProjectile(TrapType type, engine::SceneObject* object) const;
    void DestroyProjectile(TrapType type, engine::Component* object) const;

    engine::SceneObject* SpawnBossProjectile(BossType type) const;
    void DestroyBossProjectile(BossType type, engine::SceneObject* object) const;

    engine::SceneObject* SpawnTrapEffect(TrapType type) const;
    void DestroyTrapEffect(TrapType type, engine::SceneObject* object) const;

    // Under parent when one is given.
    engine::SceneObject* SpawnGameEffect(GameEffectType type, engine::Transform* parent = nullptr) const;
    // Taken and placed at a world position and rotation.
    engine::SceneObject* SpawnGameEffect(GameEffectType type, engine::Vector3 position,
                                         engine::Quaternion rotation) const;
    void DestroyGameEffect(GameEffectType type, engine::SceneObject* object) const;

    Diamond* SpawnDiamond() const;
    void DestroyDiamond(engine::SceneObject* object) const;

    // The skin shop's floating text; its class lives with the screens.
    template <class TFlyText = FlyUIText>
    TFlyText* SpawnFlyUiText() const {
        engine::SceneObject* copy = Take(flyTxtUI, What{"flyTxtUI"});
        return copy != nullptr ? copy->GetComponent<TFlyText>() : nullptr;
    }
    void DestroyFlyUiText(engine::SceneObject* object) const;

    // A new copy of bossList[type], not pooled.
    Boss* SpawnBoss(BossType type) const;

    // Makes the pool of every pooled template now, each with its preloaded
    // copies, so the first hazard or effect of a kind in a level takes a
    // cached copy instead of building a model tree mid-play. Does nothing
    // without a pool manager in the scene.
    void Warm() const;

    std::vector<const engine::Template*> traps;           // by TrapType
    std::vector<const engine::Template*> Projectiles;     // by TrapType
    std::vector<const engine::Template*> bossProjectiles; // by BossType
    std::vector<const engine::Template*> trapEffects;     // by TrapType
    std::vector<const engine::Template*> gameEffects;     // by GameEffectType
    std::vector<const engine::Template*> points;          // not used
    std::vector<const engine::Template*> bossList;        // by BossType
    const engine::Template* diamond = nullptr;
    const engine::Template* booster = nullptr; // not used
    const engine::Template* flyTxtUI = nullptr;

private:
    // Which list entry a take or return is about, named only in error lines.
    struct What {
        std::string_view list;
        int index = -1; // -1: a single template, not a list
        std::string Text() const;
    };

    // The list's template at index, or nullptr.
    static const engine::Template* Slot(const std::vector<const engine::Template*>& list, int index);
    // A copy from the template's pool, or nullptr (reported) without a template.
    static engine::SceneObject* Take(const engine::Template* source, What what, engine::Transform* parent = nullptr);
    static void Return(const engine::Template* source, engine::SceneObject* object, What what);
    // The copy's component, or nullptr with the copy given back.
    template <class T>
    static T* Expect(const engine::Template* source, engine::SceneObject* copy, What what);
};
