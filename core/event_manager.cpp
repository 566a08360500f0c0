#include "core/event_manager.hpp"

#include "core/type_name.hpp"

#include "engine/trace.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>

namespace Zelmar::Core {

namespace {

// One "bus" line per raise, whether or not anyone listens, so a trace shows
// the game flow as raised rather than as heard.
void TraceRaise(const GameEvent& record) {
    const char* declared = record.TypeName();
    std::string type = declared != nullptr && *declared != '\0' ? std::string(declared) : TypeName::Of(typeid(record));
    if (const auto scope = type.rfind("::"); scope != std::string::npos) {
        type.erase(0, scope + 2);
    }
    nlohmann::json fields = nlohmann::json::object();
    record.Describe(fields);
    fields["type"] = std::move(type);
    engine::Trace::Write("bus", fields);
}

} // namespace

namespace {

// How many handlers the pool holds ready: every pooled hazard's and
// effect's handlers, registered and put aside, with room over.
constexpr std::size_t WARM_HANDLERS = 1024;

// A stand-in handler of the same shape as the game's (a receiver and a
// method), registered and removed once so the pool keeps blocks of exactly
// the sizes real registrations take.
struct WarmRecord final : GameEvent {};
struct WarmReceiver {
    char byte = 0;
    void Handle(const WarmRecord& /*record*/) {}
};

} // namespace

EventManager::EventManager() {
    delegateLookup.reserve(WARM_HANDLERS);
    dormant.reserve(WARM_HANDLERS);
    static WarmReceiver receivers[WARM_HANDLERS];
    for (WarmReceiver& r : receivers) {
        AddListener(&r, &WarmReceiver::Handle);
    }
    for (WarmReceiver& r : receivers) {
        RemoveListener(&r, &WarmReceiver::Handle);
    }
    // Their blocks go back to the pool's free lists, ready for the game's.
    dormant.clear();
    delegates.erase(std::type_index(typeid(WarmRecord)));
}

EventManager& EventManager::Instance() {
    // Deliberately never freed: objects unregister in destructors that may run
    // during static destruction, after a function-local bus would be gone.
    static EventManager* instance = new EventManager();
    return *instance;
}

bool EventManager::IsRegistered(const EventHandlerId& id) const {
    return delegateLookup.find(id) != delegateLookup.end();
}

void EventManager::Register(const EventHandlerId& id, std::shared_ptr<const Wrapper> wrapper, bool reusable) {
    delegateLookup.emplace(id, Registration{wrapper, reusable});
    Append(id, std::move(wrapper));
}

bool EventManager::Revive(const EventHandlerId& id) {
    auto node = dormant.extract(id);
    if (node.empty()) {
        return false;
    }
    std::shared_ptr<const Wrapper> wrapper = node.mapped().wrapper;
    delegateLookup.insert(std::move(node));
    Append(id, std::move(wrapper));
    return true;
}

void EventManager::Append(const EventHandlerId& id, std::shared_ptr<const Wrapper> wrapper) {
    auto entry = delegates.find(id.Kind());
    if (entry == delegates.end()) {
        delegates.emplace(id.Kind(), std::make_shared<WrapperList>(1, std::move(wrapper)));
        return;
    }
    if (entry->second.use_count() > 1) {
        entry->second = std::make_shared<WrapperList>(*entry->second);
    }
    entry->second->push_back(std::move(wrapper));
}

void EventManager::Unregister(const EventHandlerId& id) {
    auto found = delegateLookup.find(id);
    if (found == delegateLookup.end()) {
        return;
    }
    const std::shared_ptr<const Wrapper> wrapper = found->second.wrapper;
    auto entry = delegates.find(id.Kind());
    if (entry != delegates.end()) {
        if (entry->second.use_count() > 1) {
            entry->second = std::make_shared<WrapperList>(*entry->second);
        }
        WrapperList& list = *entry->second;
        auto at = std::find(list.begin(), list.end(), wrapper);
        if (at != list.end()) {
            list.erase(at);
        }
        // An emptied list stays, with its capacity, for the next handler.
    }
    auto node = delegateLookup.extract(found);
    if (node.mapped().reusable && dormant.size() < DORMANT_LIMIT) {
        dormant.insert(std::move(node));
    }
}

void EventManager::Raise(const GameEvent& record) {
    if (engine::Trace::IsOpen()) {
        TraceRaise(record);
    }
    auto entry = delegates.find(std::type_index(typeid(record)));
    if (entry == delegates.end()) {
        return;
    }
    // Holding the list keeps it, and every wrapper in it, alive and unchanged
    // for this dispatch even if a handler edits the registrations.
    const std::shared_ptr<const WrapperList> snapshot = entry->second;
    for (const auto& wrapper : *snapshot) {
        wrapper->Call(record);
    }
}

} // namespace Zelmar::Core
