#pragma once

#include "core/event_delegate.hpp"
#include "core/event_handler_id.hpp"
#include "core/game_event.hpp"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Zelmar::Core {

// The process-wide typed publish/subscribe bus. A record is delivered to the
// handlers registered for its exact dynamic type, synchronously and in
// registration order. Handler lists are copy-on-write: a raise walks the list
// as it stood when the raise began, so handlers may add or remove handlers
// (themselves included) while being called, and raising allocates nothing.
//
//   EventManager::Instance().AddListener(this, &GameManager::WinGameHandle);
//   EventManager::Instance().Raise(winGameEvent);
class EventManager final {
public:
    // The one bus of the game; created on first use and never destroyed, so
    // it outlives scene changes and every object that unregisters at exit.
    static EventManager& Instance();

    // A private bus; the game uses Instance(), tests use their own.
    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    template <class T>
        requires std::derived_from<T, GameEvent>
    void AddListener(const EventDelegate<T>& handler);

    template <class T>
        requires std::derived_from<T, GameEvent>
    void RemoveListener(const EventDelegate<T>& handler);

    // Shorthands for the receiver-and-method form, the record kind read off
    // the method: AddListener(this, &Trap::WinGameHandle).
    template <class T, class R, class C>
        requires std::derived_from<T, GameEvent> && std::derived_from<R, C>
    void AddListener(R* receiver, void (C::*method)(const T&)) {
        AddListener(EventDelegate<T>(receiver, method));
    }
    template <class T, class R, class C>
        requires std::derived_from<T, GameEvent> && std::derived_from<R, C>
    void RemoveListener(R* receiver, void (C::*method)(const T&)) {
        RemoveListener(EventDelegate<T>(receiver, method));
    }
    template <class T, class R, class C>
        requires std::derived_from<T, GameEvent> && std::derived_from<R, C>
    void AddListener(const R* receiver, void (C::*method)(const T&) const) {
        AddListener(EventDelegate<T>(receiver, method));
    }
    template <class T, class R, class C>
        requires std::derived_from<T, GameEvent> && std::derived_from<R, C>
    void RemoveListener(const R* receiver, void (C::*method)(const T&) const) {
        RemoveListener(EventDelegate<T>(receiver, method));
    }

    // Exceptions thrown by a handler end the dispatch and reach the caller.
    void Raise(const GameEvent& record);

    // Registered handlers over all kinds.
    std::size_t DelegateLookupCount() const { return delegateLookup.size(); }
    // Handlers a record of exactly kind T would reach now.
    template <class T>
        requires std::derived_from<T, GameEvent>
    std::size_t ListenerCount() const {
        const auto entry = delegates.find(std::type_index(typeid(T)));
        return entry == delegates.end() ? 0 : entry->second->size();
    }

private:
    using Wrapper = std::function<void(const GameEvent&)>;
    using WrapperList = std::vector<std::shared_ptr<const Wrapper>>;

    bool IsRegistered(const EventHandlerId& id) const;
    void Register(const EventHandlerId& id, std::shared_ptr<const Wrapper> wrapper);
    void Unregister(const EventHandlerId& id);

    // Record kind → the wrappers to call, in registration order. A raise holds
    // its own reference to the list it walks; a list shared that way is copied
    // before it is changed.
    std::unordered_map<std::type_index, std::shared_ptr<WrapperList>> delegates;
    // Caller's handler → its wrapper; one entry per registered handler.
    std::unordered_map<EventHandlerId, std::shared_ptr<const Wrapper>, EventHandlerId::Hasher> delegateLookup;
};

template <class T>
    requires std::derived_from<T, GameEvent>
void EventManager::AddListener(const EventDelegate<T>& handler) {
    if (IsRegistered(handler.Id())) {
        return;
    }
    // Dispatch is by exact dynamic type, so the record handed to this wrapper
    // is always a T.
    auto wrapper = std::make_shared<const Wrapper>(
        [handler](const GameEvent& record) { handler(static_cast<const T&>(record)); });
    Register(handler.Id(), std::move(wrapper));
}

template <class T>
    requires std::derived_from<T, GameEvent>
void EventManager::RemoveListener(const EventDelegate<T>& handler) {
    Unregister(handler.Id());
}

} // namespace Zelmar::Core
