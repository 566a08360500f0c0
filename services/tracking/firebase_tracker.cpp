/*
 * Translates tracking calls into Firebase Analytics events and user properties, sending each one
 * straight away. Send handles every kind of call, and Convert narrows the possible value types to
 * those Firebase takes. Level calls are rewritten as named events through TrackEvent, which leads
 * back into Send as ordinary events. Flat lists go through LogList, which pairs up keys and values
 * and reports what it has to leave out.
 */
#include "services/tracking/firebase_tracker.hpp"

#include "services/tracking/sdk/jsonl_firebase_analytics.hpp"

#include "engine/log.hpp"

#include <optional>
#include <string>

namespace Zelmar::Tracking {

namespace {

AnalyticsParameter Text(std::string_view name, std::string_view value) {
    return {std::string(name), std::string(value)};
}
AnalyticsParameter Integer(std::string_view name, int64_t value) {
    return {std::string(name), value};
}
AnalyticsParameter Number(std::string_view name, double value) {
    return {std::string(name), value};
}

// Firebase knows strings, 64-bit integers and doubles; nothing else converts.
std::optional<AnalyticsParameter> Convert(std::string_view name, const TrackingValue& value) {
    // Each get_if matches only the exact stored type, so a 32-bit integer needs its own branch
    // beside the 64-bit one; both end up as 64-bit integers.
    if (const auto* v32 = std::get_if<int32_t>(&value)) {
        return Integer(name, *v32);
    }
    if (const auto* v64 = std::get_if<int64_t>(&value)) {
        return Integer(name, *v64);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return Number(name, *f);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return Number(name, *d);
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
        return Text(name, *s);
    }
    // Empty means the type is unsupported. The caller decides what follows: Send skips the
    // parameter quietly, while LogList writes an error line.
    return std::nullopt;
}

} // namespace

FirebaseTracker::FirebaseTracker() : FirebaseTracker(std::make_shared<JsonlFirebaseAnalytics>()) {}

FirebaseTracker::FirebaseTracker(std::shared_ptr<IFirebaseAnalytics> analytics)
    : analytics_(std::move(analytics)) {}

void FirebaseTracker::Send(const TrackingCall& call) {
    using Kind = TrackingCall::Kind;
    switch (call.kind) {
    case Kind::Screen:
        // The screen name travels as the parameter of Firebase's standard screen-view event, not
        // as an event name of its own.
        analytics_->LogEvent(IFirebaseAnalytics::EventScreenView,
                             {Text(IFirebaseAnalytics::ParameterScreenName, call.name)});
        return;
    case Kind::Event: {
        // The typed overloads only carry the kinds Convert knows.
        std::vector<AnalyticsParameter> parameters;
        for (const auto& p : call.parameters) {
            if (auto converted = Convert(p.name, p.value)) {
                parameters.push_back(std::move(*converted));
            }
        }
        // Sent even when no parameter is left, so the event itself still counts.
        analytics_->LogEvent(call.name, parameters);
        return;
    }
    case Kind::EventList:
        // The pointer is valid here because the caller's vector lives until Send returns, and
        // LogList finishes its work before that.
        LogList(call.name, *call.list);
        return;
    case Kind::UserProperty:
        analytics_->SetUserProperty(call.name, call.text);
        return;
    case Kind::CollectData:
        // Only records the flag; no branch here tests it, so events keep flowing whatever its
        // value.
        canCollectData = call.enabled;
        return;
    case Kind::LevelStart:
        // A level start has no play time to report, so it carries the level alone, as text.
        TrackEvent("play_level", "level", std::to_string(call.level));
        return;
    case Kind::LevelCompleted:
        // The level is sent as text but the play time as a number: level 7 finished in 93 gives
        // level = "7" and play_time = 93.
        TrackEvent("finish_level", "level", std::to_string(call.level), "play_time", call.playTime);
        return;
    case Kind::LevelFail:
        TrackEvent("fail_level", "level", std::to_string(call.level), "play_time", call.playTime);
        return;
    }
}

void FirebaseTracker::LogList(std::string_view name, const std::vector<TrackingValue>& parameterList) {
    std::vector<AnalyticsParameter> parameters;
    // With no items or just one there is no pair to read, so the event goes out without parameters
    // and a lone key is not reported.
    if (parameterList.size() >= 2) {
        for (std::size_t i = 0; i < parameterList.size(); i += 2) {
            const std::string key = TrackingValueText(parameterList[i]);
            // Only the last item of an odd-length list gets here: in [a, 1, b] the key b has no
            // partner, so it is logged as an error and a = 1 is still sent.
            if (i + 1 >= parameterList.size()) {
                engine::Log::Error("LogEvent: Event " + std::string(name) + " _ parameter " + key +
                                   " miss value");
                continue;
            }
            const TrackingValue& value = parameterList[i + 1];
            // One value that cannot be converted costs only its own pair; the remaining pairs and
            // the event are still sent.
            if (auto converted = Convert(key, value)) {
                parameters.push_back(std::move(*converted));
            } else {
                engine::Log::Error("Firebase Fail to convert " + TrackingValueText(value) +
                                   " to String, long or double");
            }
        }
    }
    analytics_->LogEvent(name, parameters);
}

} // namespace Zelmar::Tracking
