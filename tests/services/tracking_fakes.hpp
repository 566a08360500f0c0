/*
 * Turns what trackers hand to an analytics SDK into short strings, so a test can compare a whole
 * delivery with a literal list. The two Describe overloads mark a value's type in the text, and
 * the recording SDKs keep the results in public vectors in order of arrival. The Facebook double
 * also holds the callbacks given to it, and the test decides when the SDK becomes ready and when
 * they run. JournalTracker sits one level higher: it replaces a tracker rather than an SDK, so the
 * order of calls fanned out to several trackers can be checked.
 */
#pragma once

// Recording stand-ins for the analytics SDKs and a tracker that writes what
// it is asked into a shared journal.

#include "services/tracking/i_tracker.hpp"
#include "services/tracking/sdk/i_facebook_sdk.hpp"
#include "services/tracking/sdk/i_firebase_analytics.hpp"

#include "engine/time.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace trackingtest {

using namespace Zelmar::Tracking;

// "name=value" with the value's kind: "level=\"5\"", "play_time=42", "f=1.5d".
inline std::string Describe(const AnalyticsParameter& p) {
    std::ostringstream out;
    out << p.name << '=';
    if (const auto* s = std::get_if<std::string>(&p.value)) {
        out << '"' << *s << '"';
    } else if (const auto* i = std::get_if<int64_t>(&p.value)) {
        out << *i;
    } else {
        // std::get throws if the variant holds anything but a double at this point, so an
        // unexpected kind fails the test instead of printing wrongly.
        out << std::get<double>(p.value) << 'd';
    }
    return out.str();
}

// The suffix separates kinds that would print alike: an int32 1 gives 1i, a float 0.5 gives 0.5f,
// and kinds without a branch, such as int64 or double, print bare.
inline std::string Describe(const TrackingValue& v) {
    std::ostringstream out;
    if (const auto* s = std::get_if<std::string>(&v)) {
        out << '"' << *s << '"';
    } else if (std::holds_alternative<int32_t>(v)) {
        out << TrackingValueText(v) << 'i';
    } else if (std::holds_alternative<float>(v)) {
        out << TrackingValueText(v) << 'f';
    } else {
        out << TrackingValueText(v);
    }
    return out.str();
}

class RecordingFirebase final : public IFirebaseAnalytics {
public:
    struct Event {
        std::string name;
        std::vector<std::string> parameters;
    };
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override {
        Event e{std::string(name), {}};
        for (const auto& p : parameters) {
            e.parameters.push_back(Describe(p));
        }
        events.push_back(std::move(e));
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        userProperties.push_back(std::string(name) + "=" + std::string(value));
    }
    std::vector<Event> events;
    std::vector<std::string> userProperties;
};

class RecordingFacebook final : public IFacebookSdk {
public:
    struct Event {
        std::string name;
        std::optional<float> valueToSum;
        std::vector<std::string> parameters;
        double at = 0.0; // real time of delivery
    };
    bool IsInitialized() const override { return initialized; }
    // Neither runs a callback nor sets initialized, so start-up stays pending until the test calls
    // onInit. A second call would replace both callbacks.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override {
        ++initCalls;
        onInit = std::move(onInitComplete);
        onHide = std::move(onHideUnity);
    }
    void ActivateApp() override { ++activations; }
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                     const AppEventParameters& parameters) override {
        // Stamped with unscaled time, which lets a test measure how long a deferred event waited.
        Event e{std::string(name), valueToSum, {}, engine::Time::unscaledTime};
        for (const auto& [key, value] : parameters.Entries()) {
            e.parameters.push_back(key + "=" + Describe(value));
        }
        events.push_back(std::move(e));
    }

    bool initialized = false;
    int initCalls = 0;
    int activations = 0;
    std::function<void()> onInit;
    std::function<void(bool)> onHide;
    std::vector<Event> events;
};

// Writes "<name>:<operation>" for every call into a journal shared by several.
class JournalTracker final : public ITracker {
public:
    JournalTracker(std::string name, std::shared_ptr<std::vector<std::string>> journal)
        : name_(std::move(name)), journal_(std::move(journal)) {}

    void Init() override { Note("Init"); }

protected:
    // Single events and list events give the same text, and parameters, level numbers and play
    // times are left out: the journal shows which call came and in what order, not its data.
    void Send(const TrackingCall& call) override {
        using Kind = TrackingCall::Kind;
        switch (call.kind) {
        case Kind::Screen:
            Note("TrackScreen " + std::string(call.name));
            return;
        case Kind::Event:
        case Kind::EventList:
            Note("TrackEvent " + std::string(call.name));
            return;
        case Kind::UserProperty:
            Note("TrackUserProperty " + std::string(call.name));
            return;
        case Kind::CollectData:
            Note(call.enabled ? "SetCollectDataEnabled on" : "SetCollectDataEnabled off");
            return;
        case Kind::LevelStart:
            Note("TrackLevelStart");
            return;
        case Kind::LevelCompleted:
            Note("TrackLevelCompleted");
            return;
        case Kind::LevelFail:
            Note("TrackLevelFail");
            return;
        }
    }

private:
    void Note(const std::string& what) { journal_->push_back(name_ + ":" + what); }
    std::string name_;
    // Must point to a vector, since Note writes through it; sharing one between trackers puts
    // their entries in a single sequence.
    std::shared_ptr<std::vector<std::string>> journal_;
};

} // namespace trackingtest
