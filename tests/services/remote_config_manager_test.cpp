/*
 * Drives RemoteConfigManager from its wake to the end of its fetch and checks the values, log
 * lines and events that come out. A test builds a table, picks where remote values come from
 * through RemoteConfigSource (none, a file, or the scripted service), and wakes the manager. It
 * then ticks the engine until the fetch is done, as the answers arrive in later frames. The source
 * is process-wide state, so it must be set before the wake and reset between tests. Tests that
 * loop over cases also reset the engine, so that each pass wakes a new manager.
 */
#include "services/remote_config/remote_config_manager.hpp"

#include "services/remote_config/firebase_remote_config.hpp"
#include "services/remote_config/remote_config_source.hpp"
#include "services/service_test_support.hpp"
#include "support/temp_dir.hpp"

#include "engine/main_thread.hpp"
#include "engine/resources.hpp"
#include "engine/scene_manager.hpp"
#include "engine/scene_object.hpp"
#include "services/config_entry.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

using namespace Zelmar::RemoteConfig;
using servicetest::Entry;
using servicetest::EventRecorder;
using servicetest::TickFrames;
using servicetest::TickUntil;

namespace {

// The entries cover the ways a default can read: plain values, values padded with spaces, and
// "half", whose 4.5 cannot be an INT and so yields no value. Tests find entries by index and
// compare the defaults in list order, so a new entry belongs at the end, and the expected defaults
// must grow with it.
std::shared_ptr<RemoteConfigData> Table(bool fetch) {
    auto data = std::make_shared<RemoteConfigData>();
    data->isGetRemoteConfig = fetch;
    data->RemoteConfigList = {
        Entry("level_data", RemoteConfigType::INT, "0"),
        Entry("is_show_banner_in_gpl", RemoteConfigType::BOOL, "true"),
        Entry("inter_ads_interval_time", RemoteConfigType::INT, " 30 "),
        Entry("half", RemoteConfigType::INT, "4.5"),
        Entry("name", RemoteConfigType::STRING, " Abc "),
    };
    return data;
}

// A scripted service: answers each step as told, next frame.
class ScriptedService final : public IRemoteConfigService {
public:
    // Shared between the test and the service: the factory gives the service away, while the test
    // keeps its own pointer to set the answers beforehand and read the recorded calls afterwards.
    struct Script {
        DependencyStatus dependency = DependencyStatus::Available;
        FetchTaskStatus task = FetchTaskStatus::Completed;
        ConfigInfo info;
        std::map<std::string, std::string, std::less<>> values;
        // What the service saw.
        Defaults defaults;
        std::vector<double> cacheExpirations;
    };
    explicit ScriptedService(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    // Posting rather than calling back at once makes the manager go through its waiting states.
    // The lambda holds the script itself, not the service, so the answer can still run after the
    // service is gone, and it reads the status only when it runs.
    void CheckDependencies(std::function<void(DependencyStatus)> done) override {
        engine::MainThread::Post([done, s = script_] { done(s->dependency); });
    }
    void SetDefaults(Defaults defaults, std::function<void()> done) override {
        script_->defaults = std::move(defaults);
        engine::MainThread::Post(done);
    }
    void Fetch(double cacheExpirationSeconds, std::function<void(FetchTaskStatus)> done) override {
        script_->cacheExpirations.push_back(cacheExpirationSeconds);
        engine::MainThread::Post([done, s = script_] { done(s->task); });
    }
    ConfigInfo Info() const override { return script_->info; }
    void Activate(std::function<void(bool)> done) override {
        engine::MainThread::Post([done] { done(true); });
    }
    // Remote values win over the defaults, and a key found in neither gives a default-constructed
    // ConfigValue. The remote values are served whether or not the scripted fetch succeeded, so a
    // manager that applied them after a failure would be caught.
    ConfigValue GetValue(std::string_view key) const override {
        if (auto it = script_->values.find(key); it != script_->values.end()) {
            return ConfigValue(it->second, ValueSource::RemoteValue);
        }
        for (const auto& [k, v] : script_->defaults) {
            if (k == key) {
                return ConfigValue(v, ValueSource::DefaultValue);
            }
        }
        return {};
    }

private:
    std::shared_ptr<Script> script_;
};

class RemoteConfigManagerTest : public ::testing::Test {
protected:
    // Runs on both sides because the source is static: a path or factory left by one test would
    // otherwise steer the next one's manager.
    RemoteConfigManagerTest() { RemoteConfigSource::Reset(); }
    ~RemoteConfigManagerTest() override { RemoteConfigSource::Reset(); }

    // Registers a template that hands the table to the new component, then asks for the instance,
    // which builds the manager from it. The table pointer is captured by value, so the template
    // keeps the table alive. Set the source before calling this, as the fetch begins with the
    // wake.
    static RemoteConfigManager& Wake(std::shared_ptr<RemoteConfigData> data) {
        engine::Resources::RegisterTemplate({"RemoteConfigManager", [data](engine::SceneObject& root) {
                                                 root.AddComponent<RemoteConfigManager>().remoteConfigData =
                                                     data;
                                             }});
        return RemoteConfigManager::Instance();
    }
    bool FetchDone() const {
        // HasInstance comes first because Instance() can itself build a manager, and a poll must
        // not do that.
        return RemoteConfigManager::HasInstance() &&
               RemoteConfigManager::Instance().FetchStatus() == RemoteFetchStatus::FetchFinish;
    }

    // Declared before the recorder, so the engine is clean before the listener is added, and the
    // listener is removed before the engine is reset again.
    servicetest::ServiceTest env;
    EventRecorder<RemoteConfigFetched> fetched;
};

TEST_F(RemoteConfigManagerTest, FetchSwitchedOffKeepsTheParsedDefaultsAndRaisesNothing) {
    RemoteConfigManager& m = Wake(Table(false));
    EXPECT_EQ(m.FetchStatus(), RemoteFetchStatus::FetchFinish);
    EXPECT_EQ(m.remoteConfigModule, nullptr);
    TickFrames(10);
    EXPECT_TRUE(fetched.records.empty());
    EXPECT_EQ(m.GetInt("level_data"), 0);
    EXPECT_EQ(m.GetInt("inter_ads_interval_time"), 30);
    EXPECT_TRUE(m.GetBool("is_show_banner_in_gpl"));
    EXPECT_EQ(m.GetString("name"), "Abc");

    // "4.5" is not a whole number, so the key holds no value at all; the lookup returns 0 and logs
    // the same error as an unknown key.
    EXPECT_EQ(m.GetInt("half"), 0);
    EXPECT_EQ(env.log->Count(engine::LogLevel::Error, "REMOTE CONFIG : cannot find parameter : half"), 1);
    EXPECT_FALSE(m.GetBool("missing"));
    EXPECT_EQ(m.GetString("missing"), "");
    EXPECT_EQ(env.log->Count(engine::LogLevel::Error, "REMOTE CONFIG : cannot find parameter : missing"), 2);
}

TEST_F(RemoteConfigManagerTest, WakesAtItsOrderAndSurvivesSceneChanges) {
    RemoteConfigManager& m = Wake(Table(false));
    EXPECT_EQ(m.executionOrder(), -4999);
    EXPECT_EQ(m.gameObject().scene(), engine::SceneManager::KeptScene());
    EXPECT_TRUE(env.log->Contains("Singleton Awake "));
}

TEST_F(RemoteConfigManagerTest, NoSourceEndsTheFetchAsOneFailure) {
    RemoteConfigManager& m = Wake(Table(true));
    EXPECT_EQ(m.FetchStatus(), RemoteFetchStatus::Fetching);
    ASSERT_TRUE(TickUntil([&] { return FetchDone(); }));
    TickFrames(30);
    ASSERT_EQ(fetched.records.size(), 1u);
    EXPECT_FALSE(fetched.records[0].IsSuccess);
    EXPECT_EQ(m.GetInt("inter_ads_interval_time"), 30);
    EXPECT_TRUE(env.log->Contains("RemoteConfig configured and ready!"));
    EXPECT_TRUE(env.log->Contains("no source given"));
    // Nothing was asked of anyone: the fetch is called off, and no line of
    // the run speaks of an error or warns.
    EXPECT_TRUE(env.log->Contains("Fetch canceled."));
    for (const auto& line : env.log->lines) {
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
        EXPECT_EQ(line.text.find("error"), std::string::npos) << line.text;
    }
    auto* module = dynamic_cast<FirebaseRemoteConfig*>(m.remoteConfigModule.get());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(module->isFirebaseInitialized);
}

TEST_F(RemoteConfigManagerTest, FileSourceReplacesTheDefaultsBeforeTheEvent) {
    testsupport::TempDir dir;
    // "half" is sent as the string "9" and is still accepted as an INT, and so fills the gap left
    // by the unusable 4.5 in the table.
    testsupport::WriteFileText(
        dir / "rc.json", R"({"level_data": 1, "half": "9", "name": "Srv", "is_show_banner_in_gpl": false})");
    RemoteConfigSource::Set((dir / "rc.json").string());
    bool sawFinishedAndApplied = false;
    // This callback runs inside the raise, so it records what a listener sees at that moment. The
    // status must already be finished and the new values applied, so that a listener may read its
    // settings from the manager straight away.
    EventRecorder<RemoteConfigFetched> check([&](const RemoteConfigFetched&) {
        RemoteConfigManager& mm = RemoteConfigManager::Instance();
        sawFinishedAndApplied =
            mm.FetchStatus() == RemoteFetchStatus::FetchFinish && mm.GetInt("level_data") == 1;
    });
    RemoteConfigManager& m = Wake(Table(true));
    ASSERT_TRUE(TickUntil([&] { return FetchDone(); }));
    TickFrames(5);

    ASSERT_EQ(fetched.records.size(), 1u);
    EXPECT_TRUE(fetched.records[0].IsSuccess);
    EXPECT_TRUE(sawFinishedAndApplied);
    EXPECT_EQ(m.GetInt("level_data"), 1);
    EXPECT_EQ(m.GetInt("half"), 9) << "a key the defaults skipped is filled in by the server";
    EXPECT_EQ(m.GetString("name"), "Srv");
    EXPECT_FALSE(m.GetBool("is_show_banner_in_gpl"));
    EXPECT_EQ(m.GetInt("inter_ads_interval_time"), 30) << "absent on the server: the in-app default";
    // The server's values are written back into the table as text too. The JSON false is stored as
    // "False" with a capital, and indexes 0, 1 and 3 are level_data, is_show_banner_in_gpl and
    // half.
    const auto& list = m.Data().RemoteConfigList;
    EXPECT_EQ(list[0].value, "1");
    EXPECT_EQ(list[1].value, "False");
    EXPECT_EQ(list[3].value, "9");
    EXPECT_TRUE(env.log->Contains("<color=cyan>level_data = 1</color>"));
    EXPECT_TRUE(env.log->Contains("<color=cyan>is_show_banner_in_gpl = False</color>"));
    EXPECT_TRUE(env.log->Contains("<color=cyan>name = Srv</color>"));
    EXPECT_TRUE(env.log->Contains("Fetch completed successfully!"));
    EXPECT_TRUE(env.log->Contains("Remote data loaded and ready (last fetch time 2025-01-01 12:00:00)."));
}

TEST_F(RemoteConfigManagerTest, FileThatIsNoRegularFileOrTooLargeGivesAWarningAndTheDefaults) {
    testsupport::TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer comes, so this case shows that the
    // source turns it down without waiting.
    const std::filesystem::path fifo = dir / "rc.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Over the 64 KiB body limit of the HTTP source, though valid JSON.
    testsupport::WriteFileText(dir / "big.json",
                               R"({"inter_ads_interval_time": 45, "pad": ")" + std::string(70 * 1024, 'x') + "\"}");
    std::filesystem::create_directory(dir / "folder.json");
    struct Case {
        std::filesystem::path path;
        std::string why;
    };
    // The big file has 70 * 1024 = 71680 bytes of padding alone against a limit of 65536. Its
    // value of 45 must not get through, so the interval stays 30 as in the other cases.
    for (const Case& c : {Case{fifo, "a FIFO, not a regular file"}, Case{"/dev/zero", "a character device"},
                          Case{dir / "folder.json", "a folder, not a regular file"},
                          Case{dir / "big.json", "larger than 65536 bytes"}}) {
        SCOPED_TRACE(c.path.string());
        // The reset drops the manager of the pass before, so Wake() builds a new one. The recorder
        // stays subscribed, so its records are emptied by hand.
        engine::Engine::Instance().Reset();
        env.log->lines.clear();
        fetched.records.clear();
        // Should the reader block on the FIFO, a writer coming and going
        // after a while ends that read, so the test fails instead of hanging.
        std::atomic<bool> done{false};
        std::atomic<bool> rescued{false};
        std::thread rescue([&] {
            // Ten seconds is well under the twenty given to TickUntil below, so a stuck read is
            // released while the test is still waiting.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!done && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!done && c.path == fifo) {
                rescued = true;
                // With O_NONBLOCK, opening the write end fails at once when nobody is reading, so
                // the helper itself does not hang here. When a reader is there, opening and
                // closing gives it an end of file.
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                }
            }
        });
        RemoteConfigSource::Set(c.path.string());
        RemoteConfigManager& m = Wake(Table(true));
        const bool finished = TickUntil([&] { return FetchDone(); }, std::chrono::seconds(20));
        // Set before the join, so the helper leaves its loop within about 10 ms. The join comes
        // before the ASSERT, which would return from the test and destroy a thread that is still
        // joinable, ending the process.
        done = true;
        rescue.join();
        ASSERT_TRUE(finished);
        EXPECT_FALSE(rescued) << "the read waited for a writer";
        ASSERT_EQ(fetched.records.size(), 1u);
        EXPECT_FALSE(fetched.records[0].IsSuccess);
        EXPECT_EQ(env.log->Count(engine::LogLevel::Warning, c.why), 1) << c.why;
        EXPECT_EQ(m.GetInt("inter_ads_interval_time"), 30);
        RemoteConfigSource::Reset();
    }
}

TEST_F(RemoteConfigManagerTest, ServerValuesOfTheWrongKindAreNamedAndTheDefaultsStay) {
    testsupport::TempDir dir;
    testsupport::WriteFileText(dir / "rc.json", R"({"inter_ads_interval_time": "lots", "is_show_banner_in_gpl": "maybe",
                                                   "level_data": 99999999999999999999, "half": 4.5, "name": 7})");
    RemoteConfigSource::Set((dir / "rc.json").string());
    RemoteConfigManager& m = Wake(Table(true));
    ASSERT_TRUE(TickUntil([&] { return FetchDone(); }));
    ASSERT_EQ(fetched.records.size(), 1u);
    EXPECT_TRUE(fetched.records[0].IsSuccess);
    struct Expected {
        const char* key;
        const char* why;
    };
    // 99999999999999999999 is about 1.0e20, while a signed 64-bit integer ends near 9.2e18. For
    // "half" the server's 4.5 is as unusable as the one in the table. Each rejected key is dropped
    // on its own, and the fetch still counts as a success.
    for (const Expected e : {Expected{"inter_ads_interval_time", "\"lots\" is not a whole number"},
                             Expected{"is_show_banner_in_gpl", "\"maybe\" is not a boolean"},
                             Expected{"level_data", "is beyond the 64-bit integer range"},
                             Expected{"half", "\"4.5\" is not a whole number"}}) {
        EXPECT_EQ(env.log->Count(engine::LogLevel::Warning, std::string("server's ") + e.key + " "), 1) << e.key;
        EXPECT_EQ(env.log->Count(engine::LogLevel::Warning, e.why), 1) << e.why;
        EXPECT_FALSE(env.log->Contains(std::string("<color=cyan>") + e.key + " = ")) << e.key;
    }
    EXPECT_EQ(m.GetInt("inter_ads_interval_time"), 30);
    EXPECT_TRUE(m.GetBool("is_show_banner_in_gpl"));
    EXPECT_EQ(m.GetInt("level_data"), 0);
    EXPECT_EQ(m.Data().RemoteConfigList[2].value, "30");
    EXPECT_EQ(m.GetString("name"), "7") << "any JSON scalar reads as a string";
}

TEST_F(RemoteConfigManagerTest, MissingFileIsAFailedFetch) {
    RemoteConfigSource::Set("/nonexistent/starhop/rc.json");
    RemoteConfigManager& m = Wake(Table(true));
    ASSERT_TRUE(TickUntil([&] { return FetchDone(); }));
    ASSERT_EQ(fetched.records.size(), 1u);
    EXPECT_FALSE(fetched.records[0].IsSuccess);
    EXPECT_TRUE(env.log->Contains("Fetch failed for unknown reason"));
    EXPECT_EQ(m.GetInt("half"), 0);
}

TEST_F(RemoteConfigManagerTest, EachWayAFetchEndsIsLoggedAndReported) {
    struct Case {
        const char* name;
        DependencyStatus dependency;
        FetchTaskStatus task;
        LastFetchStatus last;
        FetchFailureReason reason;
        bool success;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    // The outcome is decided in steps. Missing dependencies stop the run before anything is
    // configured, even though the scripted info says Success. After that a cancelled or faulted
    // task is logged, and the last fetch status decides the rest: Failure adds a line for
    // Throttled and for Error but none for Invalid, and Pending counts as a failure although the
    // task itself completed.
    const std::vector<Case> cases = {
        {"dependencies",
         DependencyStatus::UnavailableMissing,
         FetchTaskStatus::Completed,
         LastFetchStatus::Success,
         FetchFailureReason::Invalid,
         false,
         {"Could not resolve all Firebase dependencies: UnavailableMissing"},
         {"RemoteConfig configured and ready!", "Fetch "}},
        {"canceled",
         DependencyStatus::Available,
         FetchTaskStatus::Canceled,
         LastFetchStatus::Failure,
         FetchFailureReason::Invalid,
         false,
         {"Fetch canceled."},
         {"Fetch throttled", "Fetch failed"}},
        {"throttled",
         DependencyStatus::Available,
         FetchTaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Throttled,
         false,
         {"Fetch encountered an error.", "Fetch throttled until 2025-01-01 12:05:00"},
         {"Fetch failed"}},
        {"error",
         DependencyStatus::Available,
         FetchTaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Error,
         false,
         {"Fetch encountered an error.", "Fetch failed for unknown reason"},
         {}},
        {"other reason",
         DependencyStatus::Available,
         FetchTaskStatus::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Invalid,
         false,
         {"Fetch encountered an error."},
         {"Fetch throttled", "Fetch failed"}},
        {"pending",
         DependencyStatus::Available,
         FetchTaskStatus::Completed,
         LastFetchStatus::Pending,
         FetchFailureReason::Invalid,
         false,
         {"Latest Fetch call still pending."},
         {}},
        {"success",
         DependencyStatus::Available,
         FetchTaskStatus::Completed,
         LastFetchStatus::Success,
         FetchFailureReason::Invalid,
         true,
         {"Fetch completed successfully!",
          "Remote data loaded and ready (last fetch time 2025-01-01 12:01:00)."},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::Instance().Reset();
        env.log->lines.clear();
        fetched.records.clear();
        auto script = std::make_shared<ScriptedService::Script>();
        script->dependency = c.dependency;
        script->task = c.task;
        script->info.lastFetchStatus = c.last;
        script->info.lastFetchFailureReason = c.reason;
        // 12:00:00 plus 300 seconds gives the 12:05:00 in the throttled row, and 60 seconds give
        // the 12:01:00 in the success row.
        script->info.throttledEndTime = servicetest::ServiceTest::START.AddSeconds(300);
        script->info.fetchTime = servicetest::ServiceTest::START.AddSeconds(60);
        script->values = {{"level_data", "4294967298"}};
        RemoteConfigSource::SetServiceFactory([script] { return std::make_unique<ScriptedService>(script); });

        RemoteConfigManager& m = Wake(Table(true));
        ASSERT_TRUE(TickUntil([&] { return FetchDone(); }));
        TickFrames(5);
        ASSERT_EQ(fetched.records.size(), 1u);
        EXPECT_EQ(fetched.records[0].IsSuccess, c.success);
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(env.log->Contains(line)) << line;
        }
        for (const std::string& fragment : c.absent) {
            EXPECT_FALSE(env.log->Contains(fragment)) << fragment;
        }
        // 2^32 + 2 keeps its low 32 bits on success; the default otherwise.
        EXPECT_EQ(m.GetInt("level_data"), c.success ? 2 : 0);
        if (c.dependency == DependencyStatus::Available) {
            // One element of 0.0, not an empty vector: exactly one fetch was asked for, with an
            // expiration of zero so that no cached result stands in for it.
            EXPECT_EQ(script->cacheExpirations, std::vector<double>{0.0});
            // The in-app defaults are the raw authored texts, in list order.
            const IRemoteConfigService::Defaults expected = {{"level_data", "0"},
                                                             {"is_show_banner_in_gpl", "true"},
                                                             {"inter_ads_interval_time", " 30 "},
                                                             {"half", "4.5"},
                                                             {"name", " Abc "}};
            EXPECT_EQ(script->defaults, expected);
        }
    }
}

TEST_F(RemoteConfigManagerTest, ManagerWithoutTableStillFinishes) {
    engine::Resources::RegisterTemplate(
        {"RemoteConfigManager", [](engine::SceneObject& root) { root.AddComponent<RemoteConfigManager>(); }});
    RemoteConfigManager& m = RemoteConfigManager::Instance();
    // Without a table there is no fetch to wait for, so the manager is finished at the wake, and a
    // lookup returns 0 like that of an unknown key.
    EXPECT_EQ(m.FetchStatus(), RemoteFetchStatus::FetchFinish);
    EXPECT_TRUE(env.log->Contains("RemoteConfigManager has no remote config table"));
    EXPECT_EQ(m.GetInt("level_data"), 0);
}

} // namespace
