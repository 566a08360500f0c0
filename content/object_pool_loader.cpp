#include "content/object_pool_loader.hpp"

#include "gameplay/object_pool.hpp"

#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

const engine::Template* Resolve(const nlohmann::json& entry, std::string_view slot) {
    if (entry.is_null()) {
        return nullptr;
    }
    if (!entry.is_string()) {
        engine::Log::Error(std::string(ObjectPoolLoader::FILE) + ": " + std::string(slot) + " is not a template name");
        return nullptr;
    }
    const std::string name = entry.get<std::string>();
    const engine::Template* found = engine::Resources::LoadTemplate(name);
    if (found == nullptr) {
        engine::Log::Warning(std::string(ObjectPoolLoader::FILE) + ": no template '" + name + "' for " +
                             std::string(slot) + " yet");
    }
    return found;
}

std::vector<const engine::Template*> ResolveList(const nlohmann::json& data, const char* key) {
    std::vector<const engine::Template*> list;
    const auto it = data.find(key);
    if (it == data.end() || !it->is_array()) {
        engine::Log::Error(std::string(ObjectPoolLoader::FILE) + ": '" + key + "' is not a list");
        return list;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        list.push_back(Resolve((*it)[i], std::string(key) + "[" + std::to_string(i) + "]"));
    }
    return list;
}

const engine::Template* ResolveOne(const nlohmann::json& data, const char* key) {
    const auto it = data.find(key);
    return it != data.end() ? Resolve(*it, key) : nullptr;
}

} // namespace

std::shared_ptr<ObjectPool> ObjectPoolLoader::Load() {
    auto pool = std::make_shared<ObjectPool>();
    const std::optional<std::string> text = engine::Resources::ReadText(FILE);
    if (!text) {
        return pool;
    }
    const nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        engine::Log::Error(std::string(FILE) + " is not a JSON object; the object pool is empty");
        return pool;
    }
    pool->traps = ResolveList(data, "traps");
    pool->Projectiles = ResolveList(data, "Projectiles");
    pool->bossProjectiles = ResolveList(data, "bossProjectiles");
    pool->trapEffects = ResolveList(data, "trapEffects");
    pool->gameEffects = ResolveList(data, "gameEffects");
    pool->points = ResolveList(data, "points");
    pool->bossList = ResolveList(data, "bossList");
    pool->diamond = ResolveOne(data, "diamond");
    pool->booster = ResolveOne(data, "booster");
    pool->flyTxtUI = ResolveOne(data, "flyTxtUI");
    return pool;
}
