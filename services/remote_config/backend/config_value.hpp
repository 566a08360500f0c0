#pragma once

#include <cstdint>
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
    // "1", "true", "t", "yes", "y", "on" in any letter case are true;
    // everything else is false.
    bool BooleanValue() const;
    ValueSource Source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

} // namespace Zelmar::RemoteConfig
