// Feeds the authored remote configuration table (the in-app defaults, read
// from data/remote_config.json) to its reader.
#include "services/remote_config/remote_config_data_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Zelmar::RemoteConfig;
    const nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) {
        return 0; // the file reader stops at malformed JSON before the table reader
    }
    RemoteConfigData table;
    std::string error;
    (void)RemoteConfigDataReader::FromJson(document, table, error);
    return 0;
}
