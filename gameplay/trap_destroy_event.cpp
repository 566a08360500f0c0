#include "gameplay/trap_destroy_event.hpp"

#include <nlohmann/json.hpp>

#include <string>

void TrapDestroyEvent::Describe(nlohmann::json& fields) const {
    // A kind outside the enumeration has no name; its number still tells.
    const std::string_view name = ToString(trapType);
    if (name.empty()) {
        fields["trapType"] = static_cast<int>(trapType);
    } else {
        fields["trapType"] = std::string(name);
    }
    fields["trapPos"] = {trapPos.x, trapPos.y, trapPos.z};
}
