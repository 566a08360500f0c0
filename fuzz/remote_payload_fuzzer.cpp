// Feeds a remote configuration answer (the body of the HTTP reply or the
// file source) to its parser and reads every value the way the game's keys
// read them.
#include "services/remote_config/backend/remote_config_document.hpp"
#include "services/remote_config/remote_config_text.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Zelmar::RemoteConfig;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RemoteConfigDocument::Values values;
    std::string error;
    const bool parsed = RemoteConfigDocument::Parse(text, values, error);
    if (parsed != error.empty() || (!parsed && !values.empty())) {
        __builtin_trap(); // an answer is either values or an error, never both
    }
    for (const auto& [key, value] : values) {
        (void)RemoteConfigText::ParseInt32(RemoteConfigText::Trim(value));
        (void)RemoteConfigText::ParseBool(RemoteConfigText::ToLower(RemoteConfigText::Trim(value)));
    }
    return 0;
}
