/*
 * Checks the table of in-app defaults, from its JSON form to the typed map the game reads.
 * RemoteConfigDataReader turns JSON into a list of entries, IsValidRemoteConfigList checks that
 * list for authoring faults, and SetDefaultValue parses each default into RemoteConfigDict. The
 * steps differ in how strict they are: the reader refuses the whole document, the check reports
 * the first fault, and SetDefaultValue skips a default it cannot read. One test runs all three
 * steps on the game's own data file.
 */
#include "services/remote_config/remote_config_data.hpp"
#include "services/remote_config/remote_config_data_reader.hpp"
#include "services/remote_config/remote_config_parameters.hpp"

#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "services/config_entry.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Zelmar::RemoteConfig;
using servicetest::Entry;

namespace {

// A default that can be read goes into the map by type, and its entry gets the normalised text:
// "+7" becomes "7" and "TRUE" becomes "True". The rules are stricter than for values from the
// server: INT must fit 32 bits, and "yes" is no BOOL here although the payload reader accepts it.
TEST(RemoteConfigDataTest, DefaultsAreTrimmedAndReadByType) {
    struct Case {
        RemoteConfigType type;
        std::string def;
        std::optional<RemoteConfigValue> live; // nullopt: skipped
        std::string value;                     // the entry's text afterwards
    };
    const std::vector<Case> cases = {
        {RemoteConfigType::INT, "  42  ", int32_t{42}, "42"},
        {RemoteConfigType::INT, "+7", int32_t{7}, "7"},
        {RemoteConfigType::INT, "-2147483648", int32_t{INT32_MIN}, "-2147483648"},
        {RemoteConfigType::INT, "2147483648", std::nullopt, ""},
        {RemoteConfigType::INT, "4.5", std::nullopt, ""},
        {RemoteConfigType::INT, "0x10", std::nullopt, ""},
        {RemoteConfigType::BOOL, "TRUE", true, "True"},
        {RemoteConfigType::BOOL, " false\t", false, "False"},
        {RemoteConfigType::BOOL, "yes", std::nullopt, ""},
        {RemoteConfigType::STRING, "  Abc  ", std::string("Abc"), "Abc"},
        {RemoteConfigType::STRING, "", std::string(), ""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // A new object for each case, so that a skipped default cannot be hidden by the key "k" of
        // the case before.
        RemoteConfigData data;
        data.RemoteConfigList = {Entry("k", c.type, c.def)};
        data.SetDefaultValue();
        auto it = data.RemoteConfigDict.find("k");
        if (c.live) {
            // Must stop the test when the key is missing, as the next line dereferences the
            // iterator.
            ASSERT_NE(it, data.RemoteConfigDict.end()) << "case " << i;
            EXPECT_EQ(it->second, *c.live) << "case " << i;
        } else {
            EXPECT_EQ(it, data.RemoteConfigDict.end()) << "case " << i;
        }
        EXPECT_EQ(data.RemoteConfigList[0].value, c.value) << "case " << i;
    }
}

// The map is rebuilt, not merged: a key that is no longer in the list disappears.
TEST(RemoteConfigDataTest, SetDefaultValueStartsFromAnEmptyMap) {
    RemoteConfigData data;
    data.RemoteConfigDict["stale"] = int32_t{1};
    data.RemoteConfigList = {Entry("a", RemoteConfigType::INT, "1")};
    data.SetDefaultValue();
    EXPECT_EQ(data.RemoteConfigDict.size(), 1u);
    EXPECT_EQ(data.RemoteConfigDict.count("stale"), 0u);
}

// Elements are counted from 0, and a duplicate is reported at its later place: "a" at 0 and 2
// gives "element 2". A key or default made of spaces counts as empty, even for a STRING.
TEST(RemoteConfigDataTest, AuthoringCheckNamesTheFirstFault) {
    using T = RemoteConfigType;
    struct Case {
        std::vector<RemoteConfigEntry> list;
        bool valid;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{Entry("a", T::INT, "1"), Entry("b", T::BOOL, "true"), Entry("c", T::STRING, "x")}, true, ""},
        {{Entry("a", T::INT, "1"), Entry("  ", T::INT, "1")},
         false,
         "element 1 : name or default value MUST NOT EMPTY"},
        {{Entry("a", T::STRING, " ")}, false, "element 0 : name or default value MUST NOT EMPTY"},
        {{Entry("a", T::INT, "4.5")}, false, "element 0 : default value IS INVALID"},
        {{Entry("a", T::BOOL, "1")}, false, "element 0 : default value IS INVALID"},
        {{Entry("a", T::INT, "1"), Entry("b", T::INT, "2"), Entry("a", T::INT, "3")},
         false,
         "element 2 : Key is already existed"},
        // The first fault wins even when a later element has another.
        {{Entry("a", T::INT, "x"), Entry("", T::INT, "1")}, false, "element 0 : default value IS INVALID"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // No case expects this text, so the check has to write the message for a valid list as
        // well.
        std::string message = "untouched";
        EXPECT_EQ(RemoteConfigData::IsValidRemoteConfigList(&cases[i].list, message), cases[i].valid)
            << "case " << i;
        EXPECT_EQ(message, cases[i].message) << "case " << i;
    }
}

// With nothing to check, the message is not written. A caller should therefore go by the returned
// bool and not by the message.
TEST(RemoteConfigDataTest, MissingOrEmptyListIsValidAndLeavesTheMessage) {
    std::string message = "before";
    EXPECT_TRUE(RemoteConfigData::IsValidRemoteConfigList(nullptr, message));
    EXPECT_EQ(message, "before");
    const std::vector<RemoteConfigEntry> empty;
    EXPECT_TRUE(RemoteConfigData::IsValidRemoteConfigList(&empty, message));
    EXPECT_EQ(message, "before");
}

TEST(RemoteConfigEntryTest, SetValueWritesTheValueText) {
    RemoteConfigEntry e;
    e.SetValue(true);
    EXPECT_EQ(e.value, "True");
    e.SetValue(false);
    EXPECT_EQ(e.value, "False");
    e.SetValue(int32_t{-12});
    EXPECT_EQ(e.value, "-12");
    // Under C++ overload rules a string literal converts to bool more readily than to std::string,
    // so this also catches text that ends up as "True". Spaces stay, since SetValue, unlike
    // SetDefaultValue, does not trim.
    e.SetValue(" Mixed Case ");
    EXPECT_EQ(e.value, " Mixed Case ");
}

// Guards the shipped table against the keys in the code: a key added, dropped or given another
// type on one side alone fails here. Change the table, RemoteConfigParameters and this map
// together.
TEST(RemoteConfigDataReaderTest, AuthoredTableHoldsEveryGameKeyWithItsType) {
    engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
    const auto data = RemoteConfigDataReader::Load();
    ASSERT_TRUE(data);
    using P = RemoteConfigParameters;
    using T = RemoteConfigType;
    const std::map<std::string_view, T> expected = {
        {P::level_data, T::INT},
        {P::is_show_banner_in_gpl, T::BOOL},
        {P::level_show_inter_ads, T::INT},
        {P::num_game_mode, T::INT},
        {P::INTER_ADS_INTERVAL_TIME, T::INT},
        {P::SHOULD_SHOW_APP_OPEN_ADS, T::BOOL},
        {P::REWARD_REPLACE_INTER_COUNT, T::INT},
        {P::LEVEL_SHOW_SPIN_REWARD_AD, T::INT},
        {P::MOVEMENT_REMOTE_TYPE, T::INT},
        {P::IS_SHOW_ADS_FIRST_OPEN, T::BOOL},
    };
    // Equal sizes and a successful lookup of each entry still allow a doubled key to hide a
    // missing one. The validity check further down rules that out by refusing duplicates.
    ASSERT_EQ(data->RemoteConfigList.size(), expected.size());
    for (const RemoteConfigEntry& entry : data->RemoteConfigList) {
        auto it = expected.find(entry.key);
        ASSERT_NE(it, expected.end()) << entry.key;
        EXPECT_EQ(entry.type, it->second) << entry.key;
    }
    std::string message;
    EXPECT_TRUE(RemoteConfigData::IsValidRemoteConfigList(&data->RemoteConfigList, message)) << message;
    data->SetDefaultValue();
    // SetDefaultValue skips what it cannot read, so an equal count proves that each default suits
    // its type.
    EXPECT_EQ(data->RemoteConfigDict.size(), expected.size());
}

// A type may be given by name or by number; the 1 in the second row stands for INT.
TEST(RemoteConfigDataReaderTest, ReadsNamesOrNumbersForTypes) {
    const auto doc = nlohmann::json::parse(R"({"isGetRemoteConfig": true, "RemoteConfigList": [
        {"key": "a", "type": "STRING", "defaultValue": "x"},
        {"key": "b", "type": 1, "defaultValue": "2"}]})");
    RemoteConfigData data;
    std::string error;
    ASSERT_TRUE(RemoteConfigDataReader::FromJson(doc, data, error)) << error;
    EXPECT_TRUE(data.isGetRemoteConfig);
    ASSERT_EQ(data.RemoteConfigList.size(), 2u);
    EXPECT_EQ(data.RemoteConfigList[0].type, RemoteConfigType::STRING);
    EXPECT_EQ(data.RemoteConfigList[1].type, RemoteConfigType::INT);
}

// An error names the faulty field by its path, with rows counted from 0. A default has to be a
// JSON string even for an INT, so a bare 1 is refused.
TEST(RemoteConfigDataReaderTest, RejectsMalformedRowsWithTheirPlace) {
    struct Case {
        const char* json;
        const char* errorFragment;
    };
    for (const Case c :
         {Case{R"([])", "remote_config.json: expected an object at the top of the file, got a list"},
          Case{R"({"isGetRemoteConfig": "yes"})", "/isGetRemoteConfig: expected true or false, got \"yes\""},
          Case{R"({"RemoteConfigList": [{"key": "a", "type": "FLOAT", "defaultValue": "1"}]})",
               "/RemoteConfigList/0/type: expected BOOL, INT or STRING (or 0, 1, 2), got \"FLOAT\""},
          Case{R"({"RemoteConfigList": [{"key": "a", "type": "INT", "defaultValue": 1}]})",
               "/RemoteConfigList/0/defaultValue: expected a text, got 1"},
          Case{R"({"RemoteConfigList": [{"type": "INT", "defaultValue": "1"}]})",
               "/RemoteConfigList/0/key: missing, expected a text"}}) {
        RemoteConfigData data;
        // Set beforehand because most of these documents lack the flag: a reader that reset it
        // before finding the fault would be noticed.
        data.isGetRemoteConfig = true;
        std::string error;
        EXPECT_FALSE(RemoteConfigDataReader::FromJson(nlohmann::json::parse(c.json), data, error)) << c.json;
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
        EXPECT_TRUE(data.isGetRemoteConfig) << "untouched on failure";
    }
}

} // namespace
