/*
 * Checks the wall clock in its simulated and its system mode, and the arithmetic on its time
 * values. The clock mode and the TZ variable belong to the whole process, so the fixture saves the
 * zone before each test and puts both back afterwards.
 */
#include "engine/wall_clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using engine::DateTime;
using engine::WallClock;

namespace {

double UtcNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

class WallClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            savedTz = tz;
        }
    }
    void TearDown() override {
        // An empty savedTz means TZ was not set at all, which is restored by unsetting it. The C
        // library takes up the change at tzset.
        if (savedTz) {
            ::setenv("TZ", savedTz->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
        WallClock::UseSimulated(false);
    }
    std::optional<std::string> savedTz;
};

TEST_F(WallClockTest, SimulatedClockMovesOnlyWhenAdvanced) {
    WallClock::UseSimulated(true);
    EXPECT_TRUE(WallClock::IsSimulated());
    WallClock::SetSimulated(DateTime{1000.0});
    EXPECT_EQ(WallClock::Now().seconds, 1000.0);
    EXPECT_EQ(WallClock::Now().seconds, 1000.0);

    WallClock::AdvanceSimulated(1.0 / 60.0);
    WallClock::AdvanceSimulated(2.5);
    EXPECT_NEAR(WallClock::Now() - DateTime{1000.0}, 2.5 + 1.0 / 60.0, 1e-9);

    WallClock::UseSimulated(false);
    EXPECT_FALSE(WallClock::IsSimulated());
    // The simulated time stood near 1002.5, so a value above a billion shows that the system clock
    // is being read again.
    EXPECT_GT(WallClock::Now().seconds, 1.0e9);
}

TEST_F(WallClockTest, SystemTimeIsLocalTimeOfTheZone) {
    // POSIX zone strings count west as positive: these are UTC+5:30 and UTC-3.
    const struct {
        const char* zone;
        double offset;
    } cases[] = {{"UTC0", 0.0}, {"XST-5:30", 5.5 * 3600.0}, {"YST3", -3.0 * 3600.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        // The local reading is bracketed by two UTC readings. For XST-5:30, local minus 19800
        // seconds must fall between them, with a millisecond of slack.
        const double before = UtcNow();
        const double local = WallClock::SystemNow().seconds;
        const double after = UtcNow();
        EXPECT_GE(local - c.offset, before - 1e-3);
        EXPECT_LE(local - c.offset, after + 1e-3);
    }
}

TEST_F(WallClockTest, DateTimeArithmetic) {
    const DateTime a{100.0};
    const DateTime b = a.AddSeconds(2.5);
    EXPECT_DOUBLE_EQ(b - a, 2.5);
    EXPECT_LT(a, b);
}

} // namespace
