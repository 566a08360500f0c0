/*
 * Checks how remote configuration text becomes typed values, from single values up to a whole
 * payload. ConfigValue reads one text as an integer or boolean, RemoteConfigDocument splits a flat
 * JSON object into texts, and RemoteConfigPayload matches such an object against the game's table.
 * The other tests cover the Retry-After header, the display of dates and the choice of a source.
 * Most are tables of cases, with the failing input printed beside the result. Two pieces of
 * process-wide state are touched, the TZ variable and the configured source, and the tests that
 * change them put them back.
 */
#include "services/remote_config/backend/config_value.hpp"
#include "services/remote_config/backend/remote_config_document.hpp"
#include "services/remote_config/backend/remote_config_payload.hpp"
#include "services/remote_config/backend/retry_after.hpp"
#include "services/remote_config/remote_config_source.hpp"
#include "services/remote_config/remote_config_text.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <vector>
#include <string>

using namespace Zelmar::RemoteConfig;

namespace {

// The plain read has no error channel: text that is not a whole decimal number gives 0, and so
// does one past INT64_MAX. 4294967338 is 2^32 + 42, so a 32-bit read would show up as 42.
TEST(ConfigValueTest, LongValueReadsDecimalIntegersOnly) {
    struct Case {
        const char* text;
        int64_t value;
    };
    for (const Case c : {Case{"42", 42}, Case{" -7 ", -7}, Case{"+3", 3}, Case{"4294967338", 4294967338LL},
                         Case{"9223372036854775807", INT64_MAX}, Case{"9223372036854775808", 0},
                         Case{"4.5", 0}, Case{"abc", 0}, Case{"", 0}, Case{"+-1", 0}}) {
        EXPECT_EQ(ConfigValue(c.text, ValueSource::RemoteValue).LongValue(), c.value) << c.text;
    }
}

// Case and outer spaces do not matter. A spelling outside the known ones, such as "2" or "truthy",
// reads as false rather than as an error.
TEST(ConfigValueTest, BooleanValueKnowsTheUsualSpellings) {
    for (const char* t : {"1", "true", "TRUE", "t", "yes", "Y", "on", " True "}) {
        EXPECT_TRUE(ConfigValue(t, ValueSource::RemoteValue).BooleanValue()) << t;
    }
    for (const char* t : {"0", "false", "no", "off", "", "2", "truthy"}) {
        EXPECT_FALSE(ConfigValue(t, ValueSource::RemoteValue).BooleanValue()) << t;
    }
}

// Numbers and booleans come back as text, with booleans in lower case. Their type is settled
// later, when a ConfigValue is read.
TEST(RemoteConfigDocumentTest, KeepsEveryValueAsText) {
    RemoteConfigDocument::Values values;
    std::string error;
    ASSERT_TRUE(RemoteConfigDocument::Parse(
        R"({"s": "Abc", "i": 4294967338, "n": -3, "f": 4.5, "t": true, "b": false})", values, error))
        << error;
    EXPECT_EQ(values.at("s"), "Abc");
    EXPECT_EQ(values.at("i"), "4294967338");
    EXPECT_EQ(values.at("n"), "-3");
    EXPECT_EQ(values.at("f"), "4.5");
    EXPECT_EQ(values.at("t"), "true");
    EXPECT_EQ(values.at("b"), "false");
}

TEST(RemoteConfigDocumentTest, RejectsWhatIsNotAFlatObject) {
    for (const char* text :
         {"{", "[1, 2]", "\"text\"", R"({"a": null})", R"({"a": [1]})", R"({"a": {"b": 1}})", ""}) {
        // Starts with one entry so that a parser which clears or fills the map before it fails is
        // noticed.
        RemoteConfigDocument::Values values = {{"kept", "1"}};
        std::string error;
        EXPECT_FALSE(RemoteConfigDocument::Parse(text, values, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(values.size(), 1u) << "untouched on failure: " << text;
    }
}

// The header may hold a delay or a date in one of the three HTTP forms. A date is turned into the
// distance from now: 07:30:00 - 07:28:00 gives 120. A date in the past gives 0, while a negative
// or fractional delay gives no value.
TEST(RetryAfterTest, ReadsDelaySecondsAndHttpDates) {
    // Wed, 21 Oct 2015 07:28:00 GMT
    const std::time_t now = 1445412480;
    struct Case {
        const char* value;
        std::optional<double> seconds;
    };
    for (const Case c :
         {Case{"120", 120.0}, Case{" 0 ", 0.0}, Case{"Wed, 21 Oct 2015 07:30:00 GMT", 120.0},
          Case{"Wednesday, 21-Oct-15 07:29:00 GMT", 60.0}, Case{"Wed Oct 21 07:28:30 2015", 30.0},
          Case{"Wed, 21 Oct 2015 07:00:00 GMT", 0.0}, Case{"-5", std::nullopt}, Case{"soon", std::nullopt},
          Case{"", std::nullopt}, Case{"1.5", std::nullopt}}) {
        EXPECT_EQ(RetryAfter::Seconds(c.value, now), c.seconds) << c.value;
    }
}

// Unlike LongValue() and BooleanValue(), the Try reads give nullopt for text of another kind, so
// "lots" differs from "0" and "maybe" from "false". IsOutOfRangeInteger() then tells a whole
// number that is too big from text that is no integer: "1.5e+20" is whole and too big, "4.5" is
// neither.
TEST(ConfigValueTest, TryReadsTellAValueOfAnotherKindFromZeroOrFalse) {
    struct IntCase {
        const char* text;
        std::optional<int64_t> value;
        bool outOfRange;
    };
    for (const IntCase c : {IntCase{"0", 0, false}, IntCase{" -7 ", -7, false}, IntCase{"lots", std::nullopt, false},
                            IntCase{"4.5", std::nullopt, false}, IntCase{"", std::nullopt, false},
                            IntCase{"9223372036854775808", std::nullopt, true},
                            IntCase{"-99999999999999999999", std::nullopt, true},
                            IntCase{"1e+20", std::nullopt, true}, IntCase{"1.5e+20", std::nullopt, true},
                            IntCase{"1e+300", std::nullopt, true}}) {
        const ConfigValue v(c.text, ValueSource::RemoteValue);
        EXPECT_EQ(v.TryLongValue(), c.value) << c.text;
        EXPECT_EQ(v.IsOutOfRangeInteger(), c.outOfRange) << c.text;
    }
    struct BoolCase {
        const char* text;
        std::optional<bool> value;
    };
    for (const BoolCase c : {BoolCase{"TRUE", true}, BoolCase{"on", true}, BoolCase{"0", false},
                             BoolCase{" Off ", false}, BoolCase{"", false}, BoolCase{"maybe", std::nullopt},
                             BoolCase{"2", std::nullopt}}) {
        EXPECT_EQ(ConfigValue(c.text, ValueSource::RemoteValue).TryBooleanValue(), c.value) << c.text;
    }
}

// The table's type decides how a value is read, not its JSON type: the string "12" becomes an INT
// and the number 3 a STRING. 4294967338 keeps its low 32 bits and becomes 42. A value that cannot
// be read is left out with a warning, while a key missing from the table or from the payload is
// passed over in silence.
TEST(RemoteConfigPayloadTest, ReadsTheTablesKeysByTypeAndWarnsAboutTheRest) {
    auto entry = [](const char* key, RemoteConfigType type) {
        RemoteConfigEntry e;
        e.key = key;
        e.type = type;
        return e;
    };
    const std::vector<RemoteConfigEntry> table = {
        entry("count", RemoteConfigType::INT), entry("wide", RemoteConfigType::INT),
        entry("flag", RemoteConfigType::BOOL), entry("name", RemoteConfigType::STRING),
        entry("bad_count", RemoteConfigType::INT), entry("bad_flag", RemoteConfigType::BOOL),
        entry("absent", RemoteConfigType::INT)};
    const RemoteConfigPayload::Result r = RemoteConfigPayload::Read(
        R"({"count": "12", "wide": 4294967338, "flag": "yes", "name": 3, "bad_count": 1e+30,
            "bad_flag": "perhaps", "unknown": 1})",
        table);
    ASSERT_TRUE(r.parsed) << r.error;
    const std::map<std::string, RemoteConfigValue, std::less<>> expected = {
        {"count", int32_t{12}}, {"wide", int32_t{42}}, {"flag", true}, {"name", std::string("3")}};
    EXPECT_EQ(r.values, expected);
    EXPECT_EQ(r.warnings,
              (std::vector<std::string>{RemoteConfigPayload::Warning("bad_count", "\"1e+30\" is beyond the 64-bit integer range"),
                                        RemoteConfigPayload::Warning("bad_flag", "\"perhaps\" is not a boolean")}));
    // Cut-off JSON yields an error and no values at all, so a caller cannot apply half a payload.
    const RemoteConfigPayload::Result broken = RemoteConfigPayload::Read("{\"count\":", table);
    EXPECT_FALSE(broken.parsed);
    EXPECT_FALSE(broken.error.empty());
    EXPECT_TRUE(broken.values.empty());
}

// Runs the body with the local time zone set to `zone`, then puts it back.
class TimeZone final {
public:
    // Copies the old value first, because the pointer from getenv may go stale once setenv runs.
    // tzset() makes the C library take up the new zone.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            previous_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Unsets TZ if it was not set before, since a blank TZ is not the same as none.
    ~TimeZone() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // A copy would restore the zone a second time, possibly in the middle of another scope.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    // nullopt means that TZ was not set.
    std::optional<std::string> previous_;
};

// The game clock counts local wall time, so a GMT date must first be moved to the local zone. With
// "UTC-2", 10:02:00 GMT is 12:02:00 local, which is 119.5 s after 12:00:00.5. A plain delay is
// added to now and does not depend on the zone.
TEST(RetryAfterTest, UntilReadsADateOnTheClockNowCameFrom) {
    // 2025-01-01 12:00:00.5 local, whatever the system clock says.
    const engine::DateTime now{1735732800.5};
    struct Case {
        const char* zone;
        const char* value;
        std::optional<double> after;
    };
    // POSIX zone "UTC-2" is two hours ahead of UTC.
    for (const Case c : {Case{"UTC", "Wed, 01 Jan 2025 12:02:00 GMT", 119.5},
                         Case{"UTC-2", "Wed, 01 Jan 2025 10:02:00 GMT", 119.5},
                         Case{"UTC", "Wed, 01 Jan 2025 11:00:00 GMT", 0.0}, Case{"UTC", "120", 120.0},
                         Case{"UTC-2", "30", 30.0}, Case{"UTC", "soon", std::nullopt}}) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.value);
        // Needs a name: an unnamed temporary would put the old zone back before Until() runs.
        const TimeZone zone(c.zone);
        const std::optional<engine::DateTime> until = RetryAfter::Until(c.value, now);
        // Stops the test here on a mismatch, so *c.after below is read only when it holds a value.
        ASSERT_EQ(until.has_value(), c.after.has_value());
        if (until) {
            EXPECT_DOUBLE_EQ(*until - now, *c.after);
        }
    }
}

// 125.7 s is 2 min 5.7 s, and the fraction is cut, not rounded, giving 12:02:05. No zone is set
// here, as the seconds already stand for local time.
TEST(RemoteConfigTextTest, DateTimeTextShowsTheLocalDateTime) {
    EXPECT_EQ(RemoteConfigText::DateTimeText(engine::DateTime{1735732800.0 + 125.7}), "2025-01-01 12:02:05");
}

// The scheme is matched without regard to case, and it takes more than a leading "http":
// "httpfile.json" is a file.
TEST(RemoteConfigSourceTest, ChoosesTheServiceFromTheText) {
    struct Case {
        const char* text;
        RemoteConfigSource::Kind kind;
    };
    for (const Case c :
         {Case{"http://127.0.0.1:8080/rc", RemoteConfigSource::Kind::Http},
          Case{"HTTPS://example.org/rc", RemoteConfigSource::Kind::Http},
          Case{"config/remote.json", RemoteConfigSource::Kind::File},
          Case{"httpfile.json", RemoteConfigSource::Kind::File}, Case{"", RemoteConfigSource::Kind::None}}) {
        RemoteConfigSource::Set(c.text);
        EXPECT_EQ(RemoteConfigSource::GetKind(), c.kind) << c.text;
        EXPECT_EQ(RemoteConfigSource::Location(), c.text);
        // A service is made even when no source is chosen, so callers get an object in each of
        // these cases.
        EXPECT_NE(RemoteConfigSource::CreateService(), nullptr);
    }
    // The source is static and would otherwise carry over into later tests of the same process.
    RemoteConfigSource::Reset();
    EXPECT_EQ(RemoteConfigSource::GetKind(), RemoteConfigSource::Kind::None);
}

} // namespace
