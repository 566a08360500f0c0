#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine {
class Button;
class Component;
class SceneObject;
} // namespace engine

class Boss;
class Diamond;
class EffectDestroy;
class GorloBossProjectile;
class Projectile;
class TutorialMask;
class Trap;

// Every live, active object of each kind the bot looks at, found by one
// walk of the scenes for all kinds together, and only when the scenes
// changed since the last walk. A busy level changes its scene every few
// frames (shots, effects), and a walk per kind per look cost the bot more
// than all its thinking. Each list is in the order FindObjectsOfType gives.
// The pointers stay valid until the scenes next change: read them in the
// frame they were asked for, never keep them.
class BotCensus final {
public:
    // The census the bot's parts share, so one walk serves them all.
    static BotCensus& Shared();

    const std::vector<Projectile*>& projectiles() { return Fresh().projectiles_; }
    const std::vector<GorloBossProjectile*>& bossShots() { return Fresh().bossShots_; }
    const std::vector<Trap*>& traps() { return Fresh().traps_; }
    const std::vector<Boss*>& bosses() { return Fresh().bosses_; }
    const std::vector<EffectDestroy*>& effects() { return Fresh().effects_; }
    const std::vector<Diamond*>& diamonds() { return Fresh().diamonds_; }
    const std::vector<engine::Button*>& buttons() { return Fresh().buttons_; }
    const std::vector<TutorialMask*>& masks() { return Fresh().masks_; }

    // How many times the scenes were walked (tests, benchmarks).
    uint64_t walks() const { return walks_; }

private:
    BotCensus& Fresh();
    void Visit(const engine::SceneObject& object);
    void Sort(engine::Component* component);
    // Which of the kinds a component of this dynamic type is, one bit per
    // list, worked out once per type.
    uint32_t KindsOf(const engine::Component& component);

    std::vector<Projectile*> projectiles_;
    std::vector<GorloBossProjectile*> bossShots_;
    std::vector<Trap*> traps_;
    std::vector<Boss*> bosses_;
    std::vector<EffectDestroy*> effects_;
    std::vector<Diamond*> diamonds_;
    std::vector<engine::Button*> buttons_;
    std::vector<TutorialMask*> masks_;
    std::vector<engine::SceneObject*> roots_;

    struct Verdict {
        const std::type_info* type = nullptr;
        uint32_t kinds = 0;
    };
    static constexpr size_t VERDICTS = 512; // open addressing; a scene has far fewer types
    static size_t Slot(const std::type_info* type) { return (reinterpret_cast<uintptr_t>(type) >> 4) % VERDICTS; }
    std::array<Verdict, VERDICTS> verdicts_{};
    uint64_t seen_ = 0;
    uint64_t walks_ = 0;
};
