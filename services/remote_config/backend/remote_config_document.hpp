#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Zelmar::RemoteConfig {

// The server's answer: one JSON object of key → value, each value a string,
// a number or a boolean. Values are kept as text, the way the service hands
// them out: strings as they are, numbers in JSON notation, booleans as
// "true"/"false".
class RemoteConfigDocument final {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    // False with `error` set (and `out` untouched) when the text is not such
    // an object; one value of another kind spoils the whole document.
    static bool Parse(std::string_view text, Values& out, std::string& error);

    RemoteConfigDocument() = delete;
};

} // namespace Zelmar::RemoteConfig
