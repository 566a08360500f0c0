#include "services/remote_config/remote_config_data_reader.hpp"

#include "services/remote_config/remote_config_parameters.hpp"

#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

namespace Zelmar::RemoteConfig {

namespace {

bool ReadType(const nlohmann::json& value, RemoteConfigType& out) {
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        if (s == "BOOL") {
            out = RemoteConfigType::BOOL;
        } else if (s == "INT") {
            out = RemoteConfigType::INT;
        } else if (s == "STRING") {
            out = RemoteConfigType::STRING;
        } else {
            return false;
        }
        return true;
    }
    if (value.is_number_integer()) {
        const auto n = value.get<int64_t>();
        if (n < 0 || n > 2) {
            return false;
        }
        out = static_cast<RemoteConfigType>(n);
        return true;
    }
    return false;
}

} // namespace

bool RemoteConfigDataReader::FromJson(const nlohmann::json& document, RemoteConfigData& out,
                                      std::string& error) {
    if (!document.is_object()) {
        error = "the document is not an object";
        return false;
    }
    RemoteConfigData data;
    if (auto it = document.find("isGetRemoteConfig"); it != document.end()) {
        if (!it->is_boolean()) {
            error = "isGetRemoteConfig is not a boolean";
            return false;
        }
        data.isGetRemoteConfig = it->get<bool>();
    }
    if (auto it = document.find("RemoteConfigList"); it != document.end()) {
        if (!it->is_array()) {
            error = "RemoteConfigList is not a list";
            return false;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& row = (*it)[i];
            const std::string where = "RemoteConfigList[" + std::to_string(i) + "]";
            if (!row.is_object()) {
                error = where + " is not an object";
                return false;
            }
            RemoteConfigEntry entry;
            auto key = row.find("key");
            auto type = row.find("type");
            auto def = row.find("defaultValue");
            if (key == row.end() || !key->is_string()) {
                error = where + ".key is missing or not a string";
                return false;
            }
            if (type == row.end() || !ReadType(*type, entry.type)) {
                error = where + ".type is missing or not BOOL, INT or STRING";
                return false;
            }
            if (def == row.end() || !def->is_string()) {
                error = where + ".defaultValue is missing or not a string";
                return false;
            }
            entry.key = key->get<std::string>();
            entry.defaultValue = def->get<std::string>();
            data.RemoteConfigList.push_back(std::move(entry));
        }
    }
    out = std::move(data);
    return true;
}

std::shared_ptr<RemoteConfigData> RemoteConfigDataReader::Load(std::string_view relativePath) {
    auto data = std::make_shared<RemoteConfigData>();
    const std::optional<std::string> text = engine::Resources::ReadText(relativePath);
    if (!text) {
        return data; // ReadText has said why
    }
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    std::string error;
    if (document.is_discarded()) {
        error = "not valid JSON";
    } else if (FromJson(document, *data, error)) {
        std::string message;
        if (!RemoteConfigData::IsValidRemoteConfigList(&data->RemoteConfigList, message)) {
            engine::Log::Error(std::string(relativePath) + ": " + message);
        }
        return data;
    }
    engine::Log::Error("Remote config table " + std::string(relativePath) + ": " + error +
                       "; using an empty table without fetch");
    return std::make_shared<RemoteConfigData>();
}

std::vector<std::string> RemoteConfigDataReader::GameKeyFaults(const RemoteConfigData& data) {
    using P = RemoteConfigParameters;
    struct GameKey {
        std::string_view key;
        RemoteConfigType type;
    };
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
        return "?";
    };
    std::vector<std::string> faults;
    for (const GameKey& k : KEYS) {
        const RemoteConfigEntry* found = nullptr;
        for (const RemoteConfigEntry& entry : data.RemoteConfigList) {
            if (entry.key == k.key) {
                found = &entry;
                break;
            }
        }
        if (found == nullptr) {
            faults.push_back("the game's key \"" + std::string(k.key) + "\" (" + typeName(k.type) +
                             ") is missing");
        } else if (found->type != k.type) {
            faults.push_back("the game reads \"" + std::string(k.key) + "\" as " + typeName(k.type) +
                             ", the table has it as " + typeName(found->type));
        }
    }
    return faults;
}

} // namespace Zelmar::RemoteConfig
