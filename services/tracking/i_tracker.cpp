/*
 * Gives callers many convenient tracking methods and reduces them all to one virtual method, Send.
 * Each method fills a TrackingCall with its kind and just the fields that kind uses, and the
 * concrete tracker switches on the kind. The call object is a local that ends when the method
 * returns, and parameter names and the event list still refer to the caller's data. A tracker that
 * works later must therefore copy what it needs during Send.
 */
#include "services/tracking/i_tracker.hpp"

#include <string>
#include <utility>

namespace Zelmar::Tracking {

namespace {

using Parameter = TrackingCall::Parameter;

// The value is copied into a std::string so that it is stored as text; the name stays a view of
// the caller's characters.
Parameter Text(std::string_view name, std::string_view value) {
    return {name, std::string(value)};
}

} // namespace

// Shared end point of the overloads with named parameters. The vector is taken by value and moved
// on, so the parameters keep the order in which the overload listed them.
void ITracker::SendEvent(std::string_view name, std::vector<Parameter> parameters) {
    TrackingCall call;
    call.kind = TrackingCall::Kind::Event;
    call.name = name;
    call.parameters = std::move(parameters);
    Send(call);
}

void ITracker::TrackScreen(std::string_view screen) {
    TrackingCall call;
    call.kind = TrackingCall::Kind::Screen;
    call.name = screen;
    Send(call);
}

void ITracker::TrackEvent(std::string_view _eventName) {
    // An empty parameter list is still Kind::Event, and trackers may treat it specially:
    // FacebookTracker logs it with the value 1.
    SendEvent(_eventName, {});
}

void ITracker::TrackEvent(std::string_view _eventName, std::string_view _paramName,
                          std::string_view _paramValue) {
    SendEvent(_eventName, {Text(_paramName, _paramValue)});
}

void ITracker::TrackEvent(std::string_view _eventName, std::string_view _paramName, int32_t _paramValue) {
    // The integer is kept as a number: passing 7 sends an int32_t, while passing "7" to the
    // overload above sends text.
    SendEvent(_eventName, {Parameter{_paramName, _paramValue}});
}

void ITracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                          std::string_view _paramValue1, std::string_view _paramName2,
                          std::string_view _paramValue2) {
    SendEvent(_eventName, {Text(_paramName1, _paramValue1), Text(_paramName2, _paramValue2)});
}

void ITracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                          std::string_view _paramValue1, std::string_view _paramName2, int32_t _paramValue2) {
    // Mixed types are fine, as each parameter carries its own value type.
    SendEvent(_eventName, {Text(_paramName1, _paramValue1), Parameter{_paramName2, _paramValue2}});
}

void ITracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1, int32_t _paramValue1,
                          std::string_view _paramName2, int32_t _paramValue2) {
    SendEvent(_eventName, {Parameter{_paramName1, _paramValue1}, Parameter{_paramName2, _paramValue2}});
}

void ITracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                          std::string_view _paramValue1, std::string_view _paramName2, float _paramValue2) {
    // The float is stored unchanged, and widening is left to the tracker; FirebaseTracker turns it
    // into a double.
    SendEvent(_eventName, {Text(_paramName1, _paramValue1), Parameter{_paramName2, _paramValue2}});
}

void ITracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                          std::string_view _paramValue1, std::string_view _paramName2,
                          std::string_view _paramValue2, std::string_view _paramName3,
                          std::string_view _paramValue3) {
    SendEvent(_eventName, {Text(_paramName1, _paramValue1), Text(_paramName2, _paramValue2),
                           Text(_paramName3, _paramValue3)});
}

void ITracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                          std::string_view _paramValue1, std::string_view _paramName2,
                          std::string_view _paramValue2, std::string_view _paramName3, int32_t _paramValue3) {
    SendEvent(_eventName, {Text(_paramName1, _paramValue1), Text(_paramName2, _paramValue2),
                           Parameter{_paramName3, _paramValue3}});
}

// Takes a flat list of alternating names and values. Nothing is paired or checked here, so an odd
// length or an unsupported type is dealt with by each tracker.
void ITracker::TrackEvent(std::string_view _eventName, const std::vector<TrackingValue>& parameterList) {
    TrackingCall call;
    call.kind = TrackingCall::Kind::EventList;
    call.name = _eventName;
    // Only the address is passed on, which holds for the length of Send; FacebookTracker copies
    // the vector because it may log seconds later.
    call.list = &parameterList;
    Send(call);
}

// The value travels in the text field, not as a parameter. FirebaseTracker sets the property, and
// FacebookTracker ignores this kind.
void ITracker::TrackUserProperty(std::string_view _propertyName, std::string_view _propertyValue) {
    TrackingCall call;
    call.kind = TrackingCall::Kind::UserProperty;
    call.name = _propertyName;
    call.text = _propertyValue;
    Send(call);
}

// Only passes the flag on; nothing in this class holds back later calls when it is false.
void ITracker::SetCollectDataEnabled(bool isEnabled) {
    TrackingCall call;
    call.kind = TrackingCall::Kind::CollectData;
    call.enabled = isEnabled;
    Send(call);
}

// No event name is chosen here. The tracker picks it, and the two that send events do so by
// calling TrackEvent from Send, which enters Send once more with Kind::Event.
void ITracker::TrackLevelStart(int32_t level) {
    TrackingCall call;
    call.kind = TrackingCall::Kind::LevelStart;
    call.level = level;
    Send(call);
}

// The play time is passed to every tracker, but its use is up to them: FirebaseTracker adds it as
// play_time and FacebookTracker leaves it out.
void ITracker::TrackLevelCompleted(int32_t level, int32_t playTime) {
    TrackingCall call;
    call.kind = TrackingCall::Kind::LevelCompleted;
    call.level = level;
    call.playTime = playTime;
    Send(call);
}

void ITracker::TrackLevelFail(int32_t level, int32_t playTime) {
    TrackingCall call;
    // The kind is all that separates a failed level from a completed one, since both fill the same
    // fields.
    call.kind = TrackingCall::Kind::LevelFail;
    call.level = level;
    call.playTime = playTime;
    Send(call);
}

} // namespace Zelmar::Tracking
