/*
 * Reads the pool's data file and looks up each named template in the resource store, filling a new
 * ObjectPool. Load goes slot by slot through ResolveList or ResolveOne, and both leave the single
 * entry to Resolve. The JSON reader collects its faults in one list, which Load logs at the end,
 * so one bad entry does not stop the others. The caller gets a pool in every case, even an empty
 * one.
 */
#include "content/object_pool_loader.hpp"

#include "gameplay/object_pool.hpp"

#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using engine::JsonReader;

const engine::Template* Resolve(const nlohmann::json& entry, const std::string& slot, JsonReader& reader) {
    // A null entry is a slot left empty on purpose, so it passes without a message; a value of the
    // wrong type or an unknown name also gives null, but is reported.
    if (entry.is_null()) {
        return nullptr;
    }
    std::string name;
    if (!reader.ReadString(entry, slot, name)) {
        return nullptr;
    }
    const engine::Template* found = engine::Resources::LoadTemplate(name);
    if (found == nullptr) {
        // The scene registers some templates after the pool is read.
        engine::Log::Warning(std::string(ObjectPoolLoader::FILE) + ": no template '" + name + "' for " +
                             slot + " yet");
    }
    return found;
}

std::vector<const engine::Template*> ResolveList(const nlohmann::json& data, const char* key,
                                                 JsonReader& reader) {
    std::vector<const engine::Template*> list;
    const nlohmann::json* entries = reader.Array(data, "", key);
    if (entries == nullptr) {
        return list;
    }
    const std::string where = JsonReader::Join("", key);
    for (size_t i = 0; i < entries->size(); ++i) {
        // Failed entries are kept as nulls so that indices match the data: ["A", null, "B"] gives
        // three elements, with B still at index 2.
        list.push_back(Resolve((*entries)[i], JsonReader::Index(where, i), reader));
    }
    return list;
}

const engine::Template* ResolveOne(const nlohmann::json& data, const char* key, JsonReader& reader) {
    // An absent key and a null value both leave the slot empty.
    const nlohmann::json* entry = reader.Member(data, "", key, JsonReader::Need::Optional, "a template name");
    return entry != nullptr ? Resolve(*entry, JsonReader::Join("", key), reader) : nullptr;
}

} // namespace

std::shared_ptr<ObjectPool> ObjectPoolLoader::Load() {
    auto pool = std::make_shared<ObjectPool>();
    const std::optional<std::string> text = engine::Resources::ReadText(FILE);
    if (!text) {
        return pool;
    }
    std::vector<engine::JsonFault> faults;
    JsonReader reader(std::string(FILE), faults);
    // When the text does not parse, the pool's lists are left as constructed and the faults are
    // still logged below.
    if (const std::optional<nlohmann::json> data = reader.Parse(*text)) {
        pool->traps = ResolveList(*data, "traps", reader);
        pool->Projectiles = ResolveList(*data, "Projectiles", reader);
        pool->bossProjectiles = ResolveList(*data, "bossProjectiles", reader);
        pool->trapEffects = ResolveList(*data, "trapEffects", reader);
        pool->gameEffects = ResolveList(*data, "gameEffects", reader);
        pool->points = ResolveList(*data, "points", reader);
        pool->bossList = ResolveList(*data, "bossList", reader);
        pool->diamond = ResolveOne(*data, "diamond", reader);
        pool->booster = ResolveOne(*data, "booster", reader);
        pool->flyTxtUI = ResolveOne(*data, "flyTxtUI", reader);
    }
    for (const engine::JsonFault& fault : faults) {
        engine::Log::Error(fault.Text());
    }
    return pool;
}
