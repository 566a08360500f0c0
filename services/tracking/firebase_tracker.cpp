#include "services/tracking/firebase_tracker.hpp"

#include "services/tracking/sdk/jsonl_firebase_analytics.hpp"

#include "engine/log.hpp"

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

} // namespace

FirebaseTracker::FirebaseTracker() : FirebaseTracker(std::make_shared<JsonlFirebaseAnalytics>()) {}

FirebaseTracker::FirebaseTracker(std::shared_ptr<IFirebaseAnalytics> analytics)
    : analytics_(std::move(analytics)) {}

void FirebaseTracker::Init() {}

void FirebaseTracker::TrackScreen(std::string_view screen) {
    analytics_->LogEvent(IFirebaseAnalytics::EventScreenView,
                         {Text(IFirebaseAnalytics::ParameterScreenName, screen)});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName) {
    analytics_->LogEvent(_eventName, {});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName,
                                 std::string_view _paramValue) {
    analytics_->LogEvent(_eventName, {Text(_paramName, _paramValue)});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName,
                                 int32_t _paramValue) {
    analytics_->LogEvent(_eventName, {Integer(_paramName, _paramValue)});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2) {
    analytics_->LogEvent(_eventName, {Text(_paramName1, _paramValue1), Text(_paramName2, _paramValue2)});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 int32_t _paramValue2) {
    analytics_->LogEvent(_eventName, {Text(_paramName1, _paramValue1), Integer(_paramName2, _paramValue2)});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 int32_t _paramValue1, std::string_view _paramName2, int32_t _paramValue2) {
    analytics_->LogEvent(_eventName,
                         {Integer(_paramName1, _paramValue1), Integer(_paramName2, _paramValue2)});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 float _paramValue2) {
    analytics_->LogEvent(_eventName, {Text(_paramName1, _paramValue1), Number(_paramName2, _paramValue2)});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2, std::string_view _paramName3,
                                 std::string_view _paramValue3) {
    analytics_->LogEvent(_eventName, {Text(_paramName1, _paramValue1), Text(_paramName2, _paramValue2),
                                      Text(_paramName3, _paramValue3)});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2, std::string_view _paramName3,
                                 int32_t _paramValue3) {
    analytics_->LogEvent(_eventName, {Text(_paramName1, _paramValue1), Text(_paramName2, _paramValue2),
                                      Integer(_paramName3, _paramValue3)});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName,
                                 const std::vector<TrackingValue>& parameterList) {
    std::vector<AnalyticsParameter> parameters;
    if (parameterList.size() >= 2) {
        for (std::size_t i = 0; i < parameterList.size(); i += 2) {
            const std::string name = TrackingValueText(parameterList[i]);
            if (i + 1 >= parameterList.size()) {
                engine::Log::Error("LogEvent: Event " + std::string(_eventName) + " _ parameter " + name +
                                   " miss value");
                continue;
            }
            const TrackingValue& value = parameterList[i + 1];
            if (const auto* v32 = std::get_if<int32_t>(&value)) {
                parameters.push_back(Integer(name, *v32));
            } else if (const auto* v64 = std::get_if<int64_t>(&value)) {
                parameters.push_back(Integer(name, *v64));
            } else if (const auto* f = std::get_if<float>(&value)) {
                parameters.push_back(Number(name, *f));
            } else if (const auto* d = std::get_if<double>(&value)) {
                parameters.push_back(Number(name, *d));
            } else if (const auto* s = std::get_if<std::string>(&value)) {
                parameters.push_back(Text(name, *s));
            } else {
                engine::Log::Error("Firebase Fail to convert " + TrackingValueText(value) +
                                   " to String, long or double");
            }
        }
    }
    analytics_->LogEvent(_eventName, parameters);
}

void FirebaseTracker::TrackUserProperty(std::string_view _propertyName, std::string_view _propertyValue) {
    analytics_->SetUserProperty(_propertyName, _propertyValue);
}

void FirebaseTracker::SetCollectDataEnabled(bool isEnabled) {
    canCollectData = isEnabled;
}

void FirebaseTracker::TrackLevelStart(int32_t level) {
    TrackEvent("play_level", "level", std::to_string(level));
}

void FirebaseTracker::TrackLevelCompleted(int32_t level, int32_t playTime) {
    TrackEvent("finish_level", "level", std::to_string(level), "play_time", playTime);
}

void FirebaseTracker::TrackLevelFail(int32_t level, int32_t playTime) {
    TrackEvent("fail_level", "level", std::to_string(level), "play_time", playTime);
}

} // namespace Zelmar::Tracking
