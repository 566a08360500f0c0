#pragma once

#include "services/remote_config/remote_config_type.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace Zelmar::RemoteConfig {

// Where a value handed out by the service came from.
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One setting as the service holds it: text, converted on request.
class ConfigValue final {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    // A decimal integer (optional sign, blanks around allowed) in the 64-bit
    // range; anything else reads as 0.
    int64_t LongValue() const;
    // The same, nullopt for anything else.
    std::optional<int64_t> TryLongValue() const;
    // A whole number that does not fit 64 bits (decimal, or JSON's
    // floating-point form of one).
    bool IsOutOfRangeInteger() const;
    // "1", "true", "t", "yes", "y", "on" in any letter case are true;
    // everything else is false.
    bool BooleanValue() const;
    // True as above; "0", "false", "f", "no", "n", "off" and the empty text
    // are false; anything else is nullopt.
    std::optional<bool> TryBooleanValue() const;
    // Why this value cannot be read as `type` (quoting it), or "" when it
    // can; every text reads as a STRING.
    std::string ProblemAs(RemoteConfigType type) const;
    ValueSource Source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

} // namespace Zelmar::RemoteConfig
