#include "bot/bot_census.hpp"

#include "gameplay/boss.hpp"
#include "gameplay/diamond.hpp"
#include "gameplay/effect_destroy.hpp"
#include "gameplay/gorlo_boss_projectile.hpp"
#include "gameplay/projectile.hpp"
#include "gameplay/trap.hpp"

#include "screens/tutorial_mask.hpp"

#include "engine/behaviour.hpp"
#include "engine/component.hpp"
#include "engine/engine.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_changes.hpp"
#include "engine/scene_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/rect_mask_2d.hpp"

#include <type_traits>

namespace {

enum Kind : uint32_t {
    PROJECTILE = 1u << 0,
    BOSS_SHOT = 1u << 1,
    TRAP = 1u << 2,
    BOSS = 1u << 3,
    EFFECT = 1u << 4,
    DIAMOND = 1u << 5,
    BUTTON = 1u << 6,
    MASK = 1u << 7,
};

// Every kind listed is a behaviour, and none is an engine part that carries
// a kind bit of its own (transforms, graphics, canvases, renderers...): a
// component that is not a behaviour or is one of those parts is none of
// them, told by its kind bits alone. Most components of a scene are such
// parts (every object's transform, a panel's images and texts), so the
// walk skips them without asking after their type.
template <class T>
constexpr bool PlainBehaviour() {
    return std::is_base_of_v<engine::Behaviour, T> && !std::is_base_of_v<engine::Transform, T> &&
           !std::is_base_of_v<engine::CanvasGroup, T> && !std::is_base_of_v<engine::Canvas, T> &&
           !std::is_base_of_v<engine::Graphic, T> && !std::is_base_of_v<engine::RectMask2D, T> &&
           !std::is_base_of_v<engine::GraphicRaycaster, T> && !std::is_base_of_v<engine::MeshRenderer, T> &&
           !std::is_base_of_v<engine::SpriteRenderer, T> && !std::is_base_of_v<engine::ParticleSystem, T> &&
           !std::is_base_of_v<engine::Light, T>;
}
static_assert(PlainBehaviour<Projectile>() && PlainBehaviour<GorloBossProjectile>() && PlainBehaviour<Trap>() &&
              PlainBehaviour<Boss>() && PlainBehaviour<EffectDestroy>() && PlainBehaviour<Diamond>() &&
              PlainBehaviour<engine::Button>() && PlainBehaviour<TutorialMask>());
constexpr uint32_t NOT_LISTED =
    static_cast<uint32_t>(engine::ComponentKind::Transform) | static_cast<uint32_t>(engine::ComponentKind::RectTransform) |
    static_cast<uint32_t>(engine::ComponentKind::CanvasGroup) | static_cast<uint32_t>(engine::ComponentKind::Canvas) |
    static_cast<uint32_t>(engine::ComponentKind::Graphic) | static_cast<uint32_t>(engine::ComponentKind::Image) |
    static_cast<uint32_t>(engine::ComponentKind::Text) | static_cast<uint32_t>(engine::ComponentKind::RectMask2D) |
    static_cast<uint32_t>(engine::ComponentKind::GraphicRaycaster) |
    static_cast<uint32_t>(engine::ComponentKind::MeshRenderer) |
    static_cast<uint32_t>(engine::ComponentKind::SpriteRenderer) |
    static_cast<uint32_t>(engine::ComponentKind::ParticleSystem) | static_cast<uint32_t>(engine::ComponentKind::Light);

bool MaybeListed(const engine::Component& c) {
    return c.IsKind(engine::ComponentKind::Behaviour) && !c.IsKind(static_cast<engine::ComponentKind>(NOT_LISTED));
}

// Kinds are told apart by the engine's own cast, so a component counts here
// exactly when FindObjectsOfType would find it.
template <class T>
uint32_t Bit(engine::Component& c, uint32_t bit) {
    return engine::ComponentCast<T>(&c) != nullptr ? bit : 0u;
}

template <class T>
void Add(std::vector<T*>& to, engine::Component* c, uint32_t kinds, uint32_t bit) {
    if ((kinds & bit) != 0) {
        to.push_back(static_cast<T*>(c));
    }
}

} // namespace

BotCensus& BotCensus::Shared() {
    static BotCensus census;
    return census;
}

uint32_t BotCensus::KindsOf(const engine::Component& component) {
    const std::type_info* type = &typeid(component);
    size_t slot = Slot(type);
    for (size_t probe = 0; probe < VERDICTS; ++probe) {
        Verdict& v = verdicts_[slot];
        if (v.type == type) {
            return v.kinds;
        }
        if (v.type == nullptr) {
            break;
        }
        slot = (slot + 1) % VERDICTS;
    }
    auto& c = const_cast<engine::Component&>(component);
    const uint32_t kinds = Bit<Projectile>(c, PROJECTILE) | Bit<GorloBossProjectile>(c, BOSS_SHOT) |
                           Bit<Trap>(c, TRAP) | Bit<Boss>(c, BOSS) | Bit<EffectDestroy>(c, EFFECT) |
                           Bit<Diamond>(c, DIAMOND) | Bit<engine::Button>(c, BUTTON) |
                           Bit<TutorialMask>(c, MASK);
    Verdict& v = verdicts_[slot];
    if (v.type == nullptr) {
        v.type = type;
        v.kinds = kinds;
    }
    return kinds;
}

void BotCensus::Sort(engine::Component* c) {
    // The verdict is almost always in its first slot: looked at here, the
    // full search only on a miss.
    const std::type_info* type = &typeid(*c);
    const Verdict& seen = verdicts_[Slot(type)];
    const uint32_t kinds = seen.type == type ? seen.kinds : KindsOf(*c);
    if (kinds == 0) {
        return;
    }
    Add(projectiles_, c, kinds, PROJECTILE);
    Add(bossShots_, c, kinds, BOSS_SHOT);
    Add(traps_, c, kinds, TRAP);
    Add(bosses_, c, kinds, BOSS);
    Add(effects_, c, kinds, EFFECT);
    Add(diamonds_, c, kinds, DIAMOND);
    Add(buttons_, c, kinds, BUTTON);
    Add(masks_, c, kinds, MASK);
}

void BotCensus::Visit(const engine::SceneObject& object) {
    // As GetComponentsInChildren walks: inactive subtrees and destroyed
    // objects and components are left out.
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const auto& c : object.components()) {
        if (c->IsAlive() && MaybeListed(*c)) {
            Sort(c.get());
        }
    }
    for (const auto& child : object.children()) {
        if (child->IsAlive()) {
            Visit(*child);
        }
    }
}

BotCensus& BotCensus::Fresh() {
    const uint64_t now = engine::SceneChanges::Count();
    if (now == seen_) {
        return *this;
    }
    seen_ = now;
    ++walks_;
    projectiles_.clear();
    bossShots_.clear();
    traps_.clear();
    bosses_.clear();
    effects_.clear();
    diamonds_.clear();
    buttons_.clear();
    masks_.clear();
    roots_.clear();
    engine::detail::CollectRoots(roots_);
    for (const engine::SceneObject* root : roots_) {
        Visit(*root);
    }
    return *this;
}
