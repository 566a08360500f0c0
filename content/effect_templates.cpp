/*
 * Turns one tuning file into templates for the pooled effects. Register reads the file once, cuts
 * out the section for each type and registers a closure over it. When that closure is run on an
 * object, Build adds the components which the section asks for, so the file is not read again at a
 * spawn.
 */
#include "content/effect_templates.hpp"

#include "content/model_kit.hpp"
#include "content/pulse.hpp"
#include "content/template_tuning.hpp"

#include "gameplay/booster_bullet.hpp"
#include "gameplay/effect_destroy.hpp"

#include "engine/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"

#include <memory>

namespace {

struct EffectData {
    GameEffectType type = GameEffectType::None;
    TemplateTuning tuning;
};

void Build(engine::SceneObject& root, const EffectData& data) {
    const TemplateTuning& t = data.tuning;
    auto& expiry = root.AddComponent<EffectDestroy>();
    GameEffectType kind = GameEffectType::None;
    const std::string kindName = t.String("kind", "None");
    // An unknown name is logged and the build goes on, so the effect still gets its duration and
    // its looks.
    if (!TryParse(kindName, kind)) {
        engine::Log::Error("templates/effects.json: unknown effect kind '" + kindName + "'");
    }
    expiry.gameEffectType = kind;
    expiry.duration = t.Float("duration", 1.0f);

    if (t.Has("parts")) {
        ModelKit::Parts(root.transform(), t.List("parts"));
    }
    if (t.Has("particles")) {
        root.AddComponent<engine::ParticleSystem>(ModelKit::Particles(t.Section("particles")));
    }
    if (t.Has("pulse")) {
        const TemplateTuning beat = t.Section("pulse");
        auto& pulse = root.AddComponent<Pulse>();
        pulse.scale = beat.Float("scale", 1.2f);
        pulse.period = beat.Float("period", 0.5f);
    }
    // Decided by the registered type, not by the "kind" read above.
    if (data.type == GameEffectType::BoosterBullet) {
        auto& bullet = root.AddComponent<BoosterBullet>();
        bullet.speed = t.Float("speed", 12.0f);
    }
}

} // namespace

std::string EffectTemplates::NameOf(GameEffectType type) {
    return "Effect/" + std::string(ToString(type));
}

void EffectTemplates::Register() {
    ModelKit::LoadMaterials();
    const TemplateTuning all{std::string(TUNING_FILE)};
    // Counts from 1, so the value 0 gets no template.
    for (int i = 1; i < GAME_EFFECT_TYPE_COUNT; ++i) {
        const auto type = static_cast<GameEffectType>(i);
        // The closure shares ownership, so the data outlives this loop.
        auto data = std::make_shared<EffectData>(EffectData{type, all.Section(ToString(type))});
        engine::Resources::RegisterTemplate(
            engine::Template{NameOf(type), [data](engine::SceneObject& root) { Build(root, *data); }});
    }
}
