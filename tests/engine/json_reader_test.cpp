/*
 * Checks how JsonReader turns JSON members into typed values and how a refusal becomes a line of
 * text. A reader is built on a file name and a fault list that it appends to; a read returns
 * whether it got a good value, and a fault names the file, the path and what was expected. The two
 * tables use a fresh reader and list for each row, so one row's fault cannot leak into the next.
 * The mixed test shares one reader instead, to show that faults gather in call order and do not
 * stop later reads.
 */
#include "engine/json_reader.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using engine::JsonFault;
using engine::JsonReader;
using nlohmann::json;

// Renders the faults in list order, so a whole list can be compared in one expectation and a
// mismatch prints readable lines.
std::vector<std::string> Texts(const std::vector<JsonFault>& faults) {
    std::vector<std::string> out;
    for (const JsonFault& f : faults) {
        out.push_back(f.Text());
    }
    return out;
}

// One row per rule: the member's JSON text (empty for an absent member),
// how it is read, and either the value read or the one fault line.
struct IntCase {
    // This is JSON source, not a plain value: 3 is a number, while the same digit inside escaped
    // quotes is a JSON string and gets refused.
    const char* value;
    JsonReader::Need need;
    JsonReader::IntRange range;
    bool ok;
    int read;
    // Empty when no fault is expected. That includes an absent optional member, where ok is false
    // and yet nothing is reported.
    const char* fault;
};

TEST(JsonReader, WholeNumbersFollowOneRule) {
    using Need = JsonReader::Need;
    // Even the open range is held to what an int can store: 2147483647 passes, 2147483648 is
    // refused, and the fault then names no limits.
    const JsonReader::IntRange any{};
    const JsonReader::IntRange positive = JsonReader::IntRange::AtLeast(1);
    const JsonReader::IntRange layer = JsonReader::IntRange::Between(0, 31);
    // A number is judged by its value, not its spelling: 3.0 reads as 3 and 1e2 as 100, while 3.5
    // is refused. Null counts as a wrong value rather than an absent member, so it is a fault even
    // where the member is optional.
    const IntCase cases[] = {
        {"3", Need::Required, any, true, 3, ""},
        {"3.0", Need::Required, any, true, 3, ""},
        {"-7", Need::Required, any, true, -7, ""},
        {"1e2", Need::Required, any, true, 100, ""},
        {"3.5", Need::Required, any, false, 0, "f.json: /t/n: expected a whole number, got 3.5"},
        {"\"3\"", Need::Required, any, false, 0, "f.json: /t/n: expected a whole number, got \"3\""},
        {"\"abc\"", Need::Required, positive, false, 0,
         "f.json: /t/n: expected a whole number >= 1, got \"abc\""},
        {"true", Need::Required, any, false, 0, "f.json: /t/n: expected a whole number, got true"},
        {"null", Need::Optional, any, false, 0, "f.json: /t/n: expected a whole number, got null"},
        {"[1]", Need::Required, any, false, 0, "f.json: /t/n: expected a whole number, got a list"},
        {"0", Need::Required, positive, false, 0, "f.json: /t/n: expected a whole number >= 1, got 0"},
        {"1", Need::Required, positive, true, 1, ""},
        {"31", Need::Required, layer, true, 31, ""},
        {"32", Need::Required, layer, false, 0, "f.json: /t/n: expected a whole number from 0 to 31, got 32"},
        {"2147483647", Need::Required, any, true, 2147483647, ""},
        {"2147483648", Need::Required, any, false, 0,
         "f.json: /t/n: expected a whole number, got 2147483648"},
        {"-2147483649", Need::Required, any, false, 0,
         "f.json: /t/n: expected a whole number, got -2147483649"},
        {"18446744073709551615", Need::Required, any, false, 0,
         "f.json: /t/n: expected a whole number, got 18446744073709551615"},
        {"", Need::Required, positive, false, 0, "f.json: /t/n: missing, expected a whole number >= 1"},
        {"", Need::Optional, positive, false, 0, ""},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(std::string("value ") + c.value);
        json object = json::object();
        // An absent member has to be left out of the object altogether; parsing an empty text
        // would throw.
        if (*c.value != '\0') {
            object["n"] = json::parse(c.value);
        }
        std::vector<JsonFault> faults;
        JsonReader reader("f.json", faults);
        // No row expects to read -99, so finding it afterwards proves that the reader did not
        // write to out.
        int out = -99;
        EXPECT_EQ(reader.Int(object, "/t", "n", out, c.need, c.range), c.ok);
        EXPECT_EQ(out, c.ok ? c.read : -99) << "a refused or absent value keeps the default";
        if (*c.fault == '\0') {
            // The message is evaluated only if the expectation fails, so front() is not called on
            // an empty list.
            EXPECT_TRUE(faults.empty()) << Texts(faults).front();
        } else {
            EXPECT_EQ(Texts(faults), std::vector<std::string>{c.fault});
        }
    }
}

// Works like IntCase but has no need column, because the loop reads each member as required.
struct NumberCase {
    const char* value;
    JsonReader::NumberRange range;
    bool ok;
    float read;
    const char* fault;
};

TEST(JsonReader, NumbersRangesAndOtherKinds) {
    const JsonReader::NumberRange any{};
    // Between includes its ends, so 1 passes as a share. At zero the next two differ: AtLeast(0.0)
    // accepts it and Positive refuses it.
    const JsonReader::NumberRange share = JsonReader::NumberRange::Between(0.0, 1.0);
    const JsonReader::NumberRange notNegative = JsonReader::NumberRange::AtLeast(0.0);
    const JsonReader::NumberRange positive = JsonReader::NumberRange::Positive();
    // The value 1e39 fits a double but exceeds the largest float, about 3.4e38, so it is refused
    // instead of turning into infinity.
    const NumberCase cases[] = {
        {"2", any, true, 2.0f, ""},
        {"0.25", share, true, 0.25f, ""},
        {"1", share, true, 1.0f, ""},
        {"1.5", share, false, 0, "f.json: /x: expected a number from 0 to 1, got 1.5"},
        {"-0.5", notNegative, false, 0, "f.json: /x: expected a number >= 0, got -0.5"},
        {"0", notNegative, true, 0.0f, ""},
        {"0", positive, false, 0, "f.json: /x: expected a number > 0, got 0"},
        {"0.001", positive, true, 0.001f, ""},
        {"\"fast\"", any, false, 0, "f.json: /x: expected a number, got \"fast\""},
        {"1e39", any, false, 0, "f.json: /x: expected a number, got 1e+39"},
        {"{}", any, false, 0, "f.json: /x: expected a number, got an object"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string("value ") + c.value);
        // The JSON library reads a list of pairs that begin with a string as an object, so this
        // makes one member named x.
        const json object = {{"x", json::parse(c.value)}};
        std::vector<JsonFault> faults;
        JsonReader reader("f.json", faults);
        float out = -9.0f;
        EXPECT_EQ(reader.Float(object, "", "x", out, JsonReader::Need::Required, c.range), c.ok);
        EXPECT_EQ(out, c.ok ? c.read : -9.0f);
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << Texts(faults).front();
        } else {
            EXPECT_EQ(Texts(faults), std::vector<std::string>{c.fault});
        }
    }
}

TEST(JsonReader, TextsFlagsVectorsListsAndEnumerations) {
    // The first five members each break a rule: a number for a text, a text for a flag, two
    // numbers for three, one entry that is no text, and a name the callback does not know. The
    // last two are good and are read after the others have failed.
    const json object = json::parse(R"({"name": 5, "on": "yes", "at": [1, 2], "tags": ["a", 3, "c"],
                                        "kind": "Blue", "ok": true, "where": [1, 2.5, -3]})");
    std::vector<JsonFault> faults;
    JsonReader reader("f.json", faults);
    std::string name = "keep";
    bool on = false;
    // Starts at 9 so that a half-read [1, 2] would show: x must still be 9 afterwards, not 1.
    engine::Vector3 at{9, 9, 9};
    std::vector<std::string> tags;
    int kind = 0;
    bool ok = false;
    engine::Vector3 where{};
    // Enum leaves the matching of names to this callback. Returning false makes the reader record
    // the fault, and value stays untouched, so "Blue" leaves kind at 0.
    const auto parse = [](const std::string& text, int& value) {
        if (text == "Red") {
            value = 1;
            return true;
        }
        return false;
    };
    EXPECT_FALSE(reader.String(object, "", "name", name));
    EXPECT_FALSE(reader.Bool(object, "", "on", on));
    EXPECT_FALSE(reader.Vector(object, "", "at", at));
    EXPECT_FALSE(reader.StringList(object, "", "tags", tags));
    EXPECT_FALSE(reader.Enum(object, "", "kind", kind, parse));
    EXPECT_TRUE(reader.Bool(object, "", "ok", ok));
    EXPECT_TRUE(reader.Vector(object, "", "where", where));
    EXPECT_EQ(name, "keep");
    EXPECT_FALSE(on);
    EXPECT_EQ(at.x, 9.0f);
    // A bad entry keeps its slot, so the entries after it keep their index.
    EXPECT_EQ(tags, (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(kind, 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(where.y, 2.5f);
    // Five failed reads give five lines. A bad list entry adds its index to the path, as in
    // /tags/1, while a bad vector is reported as a whole.
    EXPECT_EQ(Texts(faults), (std::vector<std::string>{
                                 "f.json: /name: expected a text, got 5",
                                 "f.json: /on: expected true or false, got \"yes\"",
                                 "f.json: /at: expected [x, y, z] (three numbers), got a list",
                                 "f.json: /tags/1: expected a text, got 3",
                                 "f.json: /kind: expected a value name of the enumeration, got \"Blue\"",
                             }));
}

TEST(JsonReader, PathsAreJsonPointersAndUnknownFieldsAreNamed) {
    // The empty path stands for the document's root, and each step adds a slash and a key, or an
    // index, to what it is given.
    EXPECT_EQ(JsonReader::Join("", "levels"), "/levels");
    EXPECT_EQ(JsonReader::Index(JsonReader::Join("/levels", "4"), 2), "/levels/4/2");
    // "~" and "/" inside a key are escaped, so the pointer stays one path.
    EXPECT_EQ(JsonReader::Join("/a", "x/y~z"), "/a/x~1y~0z");

    std::vector<JsonFault> faults;
    JsonReader reader("f.json", faults);
    // "Rate" is in the allowed list and passes. "Rat" is not, and its fault path is the given base
    // plus the key.
    reader.OnlyFields(json::parse(R"({"Rate": 1, "Rat": 2})"), "/rows/0", {"Rate"});
    EXPECT_EQ(Texts(faults), std::vector<std::string>{"f.json: /rows/0/Rat: unknown field"});
}

TEST(JsonReader, ParsingNamesTheFileAndKeepsOnlyObjectsAtTheTop) {
    struct Case {
        const char* text;
        // Passed on to Parse. The same text, [1, 2], passes with false and is refused with true,
        // so the shape at the top is checked apart from the syntax.
        bool objectAtTop;
        bool ok;
        // Holds only the beginning of the line, so the detail after "not valid JSON: " may vary.
        const char* faultStart;
    };
    const Case cases[] = {
        {R"({"a": 1})", true, true, ""},
        {"[1, 2]", false, true, ""},
        {"[1, 2]", true, false, "f.json: expected an object at the top of the file, got a list"},
        {"{\"a\": ", true, false, "f.json: not valid JSON: "},
        {"", true, false, "f.json: not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<JsonFault> faults;
        JsonReader reader("f.json", faults);
        EXPECT_EQ(reader.Parse(c.text, c.objectAtTop).has_value(), c.ok);
        if (c.ok) {
            EXPECT_TRUE(faults.empty());
        } else {
            // ASSERT ends the test here if the list is empty, before faults[0] is read.
            ASSERT_EQ(faults.size(), 1u);
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means that the line begins with the prefix.
            EXPECT_EQ(faults[0].Text().rfind(c.faultStart, 0), 0u) << faults[0].Text();
        }
    }
}

} // namespace
