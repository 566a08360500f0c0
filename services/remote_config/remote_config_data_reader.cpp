/*
 * Reads the authored table from JSON and compares it with the keys the game uses. Load reads the
 * file, parses it and passes it to FromJson, with one fault list shared by the steps. FromJson
 * gathers the faults of all rows before it gives up, and fills the caller's table only when there
 * are none. GameKeyFaults is a separate check on a finished table; it changes nothing.
 */
#include "services/remote_config/remote_config_data_reader.hpp"

#include "services/remote_config/remote_config_parameters.hpp"

#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

namespace Zelmar::RemoteConfig {

namespace {

using engine::JsonReader;

// "BOOL", "INT" or "STRING", or their numbers 0, 1, 2.
bool ReadType(const nlohmann::json& value, const std::string& location, RemoteConfigType& out,
              JsonReader& reader) {
    constexpr const char* WHAT = "BOOL, INT or STRING (or 0, 1, 2)";
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        // Names are matched exactly: "int" or " INT" is a fault.
        if (s == "BOOL") {
            out = RemoteConfigType::BOOL;
        } else if (s == "INT") {
            out = RemoteConfigType::INT;
        } else if (s == "STRING") {
            out = RemoteConfigType::STRING;
        } else {
            reader.Expected(location, WHAT, value);
            return false;
        }
        return true;
    }
    if (value.is_number()) {
        int n = 0;
        // The range check comes before the cast, so that no number without a matching type gets
        // through.
        if (!reader.ReadInt(value, location, n, JsonReader::IntRange::Between(0, 2))) {
            return false;
        }
        // Ties the numbers in authored files to the enum's values: renumbering RemoteConfigType
        // would change what those files mean.
        out = static_cast<RemoteConfigType>(n);
        return true;
    }
    reader.Expected(location, WHAT, value);
    return false;
}

} // namespace

bool RemoteConfigDataReader::FromJson(const nlohmann::json& document, RemoteConfigData& out,
                                      std::string& error) {
    std::vector<engine::JsonFault> faults;
    const bool ok = FromJson(document, out, faults);
    // Later faults are dropped here; a caller that wants them all uses the other overload. On
    // success the text is emptied.
    error = faults.empty() ? std::string() : faults.front().Text();
    return ok;
}

bool RemoteConfigDataReader::FromJson(const nlohmann::json& document, RemoteConfigData& out,
                                      std::vector<engine::JsonFault>& faults, std::string_view file) {
    JsonReader reader(std::string(file), faults);
    // The caller's list may already hold faults, so success is judged by whether it grew, not by
    // whether it is empty.
    const std::size_t faultsBefore = faults.size();
    if (!document.is_object()) {
        reader.Expected("", "an object at the top of the file", document);
        return false;
    }
    // Filled aside and moved into out at the very end, so a failed read leaves the caller's table
    // as it was.
    RemoteConfigData data;
    reader.Bool(document, "", "isGetRemoteConfig", data.isGetRemoteConfig, JsonReader::Need::Optional);
    if (const nlohmann::json* list =
            reader.Array(document, "", "RemoteConfigList", JsonReader::Need::Optional)) {
        const std::string listPath = JsonReader::Join("", "RemoteConfigList");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& row = (*list)[i];
            const std::string where = JsonReader::Index(listPath, i);
            if (!row.is_object()) {
                reader.Expected(where, "an object", row);
                // The bad row is noted and the loop goes on, so one run shows the author every
                // faulty row.
                continue;
            }
            RemoteConfigEntry entry;
            // The results of these reads are not checked one by one; a failure shows in the fault
            // count after the loop.
            reader.String(row, where, "key", entry.key);
            if (const nlohmann::json* type =
                    reader.Member(row, where, "type", JsonReader::Need::Required, "BOOL, INT or STRING")) {
                ReadType(*type, JsonReader::Join(where, "type"), entry.type, reader);
            }
            reader.String(row, where, "defaultValue", entry.defaultValue);
            // A row with a bad member is added as well, which does no harm because the whole table
            // is then discarded.
            data.RemoteConfigList.push_back(std::move(entry));
        }
    }
    if (faults.size() != faultsBefore) {
        return false;
    }
    out = std::move(data);
    return true;
}

// The result is never null, so callers need no check: each failure path returns a default table,
// with no rows and the fetch off.
std::shared_ptr<RemoteConfigData> RemoteConfigDataReader::Load(std::string_view relativePath) {
    auto data = std::make_shared<RemoteConfigData>();
    const std::optional<std::string> text = engine::Resources::ReadText(relativePath);
    if (!text) {
        return data; // ReadText has said why
    }
    std::vector<engine::JsonFault> faults;
    const std::optional<nlohmann::json> document = JsonReader(std::string(relativePath), faults).Parse(*text);
    if (document && FromJson(*document, *data, faults, relativePath)) {
        std::string message;
        // A failed check is only logged. The table stays in use, so later code can still meet
        // duplicate keys or defaults that don't parse.
        if (!RemoteConfigData::IsValidRemoteConfigList(&data->RemoteConfigList, message)) {
            engine::Log::Error(std::string(relativePath) + ": " + message);
        }
        return data;
    }
    // Each fault gets its own line, whether it came from parsing or from reading the rows.
    for (const engine::JsonFault& fault : faults) {
        engine::Log::Error(fault.Text() + "; using an empty table without fetch");
    }
    return std::make_shared<RemoteConfigData>();
}

std::vector<std::string> RemoteConfigDataReader::GameKeyFaults(const RemoteConfigData& data) {
    using P = RemoteConfigParameters;
    struct GameKey {
        std::string_view key;
        RemoteConfigType type;
    };
    // Each type must be the one the game reads the key as. A key missing from this list is not
    // checked, and table rows that match none of these keys are ignored.
    static constexpr GameKey KEYS[] = {
        {P::level_data, RemoteConfigType::INT},
        {P::is_show_banner_in_gpl, RemoteConfigType::BOOL},
        {P::level_show_inter_ads, RemoteConfigType::INT},
        {P::num_game_mode, RemoteConfigType::INT},
        {P::INTER_ADS_INTERVAL_TIME, RemoteConfigType::INT},
        {P::SHOULD_SHOW_APP_OPEN_ADS, RemoteConfigType::BOOL},
        {P::REWARD_REPLACE_INTER_COUNT, RemoteConfigType::INT},
        {P::LEVEL_SHOW_SPIN_REWARD_AD, RemoteConfigType::INT},
        {P::MOVEMENT_REMOTE_TYPE, RemoteConfigType::INT},
        {P::IS_SHOW_ADS_FIRST_OPEN, RemoteConfigType::BOOL},
    };
    auto typeName = [](RemoteConfigType type) {
        switch (type) {
        case RemoteConfigType::BOOL:
            return "BOOL";
        case RemoteConfigType::INT:
            return "INT";
        case RemoteConfigType::STRING:
            return "STRING";
        }
        // Reached only by a value outside the enum.
        return "?";
    };
    std::vector<std::string> faults;
    for (const GameKey& k : KEYS) {
        const RemoteConfigEntry* found = nullptr;
        for (const RemoteConfigEntry& entry : data.RemoteConfigList) {
            // The first row with the key decides; a repeat further down with another type goes
            // unnoticed here.
            if (entry.key == k.key) {
                found = &entry;
                break;
            }
        }
        if (found == nullptr) {
            faults.push_back("the game's key \"" + std::string(k.key) + "\" (" + typeName(k.type) +
                             ") is missing");
        } else if (found->type != k.type) {
            // With level_data authored as STRING the text reads: the game reads "level_data" as
            // INT, the table has it as STRING.
            faults.push_back("the game reads \"" + std::string(k.key) + "\" as " + typeName(k.type) +
                             ", the table has it as " + typeName(found->type));
        }
    }
    // An empty list means that all the keys above are present with the right type.
    return faults;
}

} // namespace Zelmar::RemoteConfig
