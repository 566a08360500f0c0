#pragma once

#include "core/event_delegate.hpp"
#include "core/event_handler_id.hpp"
#include "core/game_event.hpp"
#include "core/handler_block_pool.hpp"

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
    EventManager();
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
    // A registered handler, type-erased; made in the bus's own pool.
    struct Wrapper {
        virtual ~Wrapper() = default;
        virtual void Call(const GameEvent& record) const = 0;
    };
    template <class T>
    struct TypedWrapper final : Wrapper {
        explicit TypedWrapper(const EventDelegate<T>& h) : handler(h) {}
        // Dispatch is by exact dynamic type, so the record is always a T.
        void Call(const GameEvent& record) const override { handler(static_cast<const T&>(record)); }
        EventDelegate<T> handler;
    };
    using WrapperList = std::vector<std::shared_ptr<const Wrapper>>;

    bool IsRegistered(const EventHandlerId& id) const;
    void Register(const EventHandlerId& id, std::shared_ptr<const Wrapper> wrapper, bool reusable);
    void Unregister(const EventHandlerId& id);
    // Registers the wrapper kept for id when it was last removed; false when
    // none is kept.
    bool Revive(const EventHandlerId& id);
    void Append(const EventHandlerId& id, std::shared_ptr<const Wrapper> wrapper);
    struct Registration {
        std::shared_ptr<const Wrapper> wrapper;
        // Kept for a later AddListener of the same id once removed (not for
        // keyed handlers, whose callable the id does not describe).
        bool reusable = false;
    };

    // Handlers come and go with pooled objects all through a level: their
    // wrappers and map entries come from these pooled blocks (warmed when the
    // bus is made), so registering one allocates nothing until far more
    // handlers are registered at once than the game uses.
    HandlerBlockPool blocks;
    using Lookup = std::unordered_map<EventHandlerId, Registration, EventHandlerId::Hasher,
                                      std::equal_to<EventHandlerId>,
                                      HandlerAllocator<std::pair<const EventHandlerId, Registration>>>;
    // Record kind → the wrappers to call, in registration order. A raise holds
    // its own reference to the list it walks; a list shared that way is copied
    // before it is changed.
    std::unordered_map<std::type_index, std::shared_ptr<WrapperList>> delegates;
    // Caller's handler → its wrapper; one entry per registered handler.
    Lookup delegateLookup{0, EventHandlerId::Hasher{}, std::equal_to<EventHandlerId>{},
                          Lookup::allocator_type(blocks)};
    // Wrappers of removed receiver-and-method or free-function handlers,
    // kept (up to DORMANT_LIMIT) with their map nodes so that adding the
    // handler again, as pooled objects do on every reuse, allocates nothing.
    static constexpr std::size_t DORMANT_LIMIT = 4096;
    Lookup dormant{0, EventHandlerId::Hasher{}, std::equal_to<EventHandlerId>{}, Lookup::allocator_type(blocks)};
};

template <class T>
    requires std::derived_from<T, GameEvent>
void EventManager::AddListener(const EventDelegate<T>& handler) {
    if (IsRegistered(handler.Id())) {
        return;
    }
    // The same receiver and method again (a pooled object enabled anew):
    // the wrapper made last time still fits.
    if (!handler.IsKeyed() && Revive(handler.Id())) {
        return;
    }
    std::shared_ptr<const Wrapper> wrapper =
        std::allocate_shared<TypedWrapper<T>>(HandlerAllocator<TypedWrapper<T>>(blocks), handler);
    Register(handler.Id(), std::move(wrapper), !handler.IsKeyed());
}

template <class T>
    requires std::derived_from<T, GameEvent>
void EventManager::RemoveListener(const EventDelegate<T>& handler) {
    Unregister(handler.Id());
}

} // namespace Zelmar::Core
