/*
 * Checks how the simulated network's two rates are read from a settings document: missing values
 * take defaults, and a number outside 0 to 1 or a value of another type is refused with a message
 * naming its path.
 */
#include "services/ads/ads_settings.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using Zelmar::Ads::AdsSettings;

namespace {

TEST(AdsSettingsTest, TheNetworkRatesAreSharesFromZeroToOne) {
    struct Case {
        const char* simulatedNetwork;
        bool ok;
        float fillRate;
        float loadFailureRate;
        const char* error;
    };
    // Both ends of the range are allowed, as the rows with 0 and 1 show. An empty object is valid
    // and gives a fill rate of 1 and a failure rate of 0.
    const Case cases[] = {
        {R"({})", true, 1.0f, 0.0f, ""},
        {R"({"fillRate": 0.25, "loadFailureRate": 1})", true, 0.25f, 1.0f, ""},
        {R"({"fillRate": 0, "loadFailureRate": 0.5})", true, 0.0f, 0.5f, ""},
        {R"({"fillRate": 1.5})", false, 0, 0,
         "ads.json: /simulatedNetwork/fillRate: expected a number from 0 to 1, got 1.5"},
        {R"({"loadFailureRate": -0.1})", false, 0, 0,
         "ads.json: /simulatedNetwork/loadFailureRate: expected a number from 0 to 1, got -0.1"},
        {R"({"fillRate": "most"})", false, 0, 0,
         "ads.json: /simulatedNetwork/fillRate: expected a number from 0 to 1, got \"most\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simulatedNetwork);
        const nlohmann::json document = {{"simulatedNetwork", nlohmann::json::parse(c.simulatedNetwork)}};
        AdsSettings settings;
        std::string error;
        ASSERT_EQ(AdsSettings::FromJson(document, settings, error), c.ok) << error;
        EXPECT_EQ(error, c.error);
        // After a failure only the message is checked; callers should not count on what the
        // settings then hold.
        if (c.ok) {
            EXPECT_EQ(settings.simulatedNetwork.fillRate, c.fillRate);
            EXPECT_EQ(settings.simulatedNetwork.loadFailureRate, c.loadFailureRate);
        }
    }
}

} // namespace
