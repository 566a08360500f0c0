#pragma once

#include "core/event_handler_id.hpp"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace Zelmar::Core {

// A typed bus handler for records of kind T, in one of three forms:
// - a receiver and one of its methods: (this, &GameManager::WinGameHandle);
// - a free function;
// - any callable under an explicit key: the key (an address the caller owns,
//   usually the receiver or one of its fields) is the identity, so a lambda can
//   be removed later by building a keyed handler with the same key.
template <class T>
class EventDelegate final {
public:
    using Function = std::function<void(const T&)>;

    template <class R, class C>
        requires std::derived_from<R, C>
    EventDelegate(R* receiver, void (C::*method)(const T&))
        : id(Make<C, void (C::*)(const T&)>(static_cast<C*>(receiver), method)), target(static_cast<C*>(receiver)) {
        invoke = [](const EventDelegate& self, const T& record) {
            auto* object = static_cast<C*>(const_cast<void*>(self.target));
            (object->*self.template Method<void (C::*)(const T&)>())(record);
        };
    }

    template <class R, class C>
        requires std::derived_from<R, C>
    EventDelegate(const R* receiver, void (C::*method)(const T&) const)
        : id(Make<C, void (C::*)(const T&) const>(static_cast<const C*>(receiver), method)),
          target(static_cast<const C*>(receiver)) {
        invoke = [](const EventDelegate& self, const T& record) {
            const auto* object = static_cast<const C*>(self.target);
            (object->*self.template Method<void (C::*)(const T&) const>())(record);
        };
    }

    explicit EventDelegate(void (*freeFunction)(const T&))
        : id(Make<void, void (*)(const T&)>(nullptr, freeFunction)), target(nullptr) {
        invoke = [](const EventDelegate& self, const T& record) {
            self.template Method<void (*)(const T&)>()(record);
        };
    }

    EventDelegate(const void* key, Function callable)
        : id(typeid(T), typeid(KeyedForm), key, &AlwaysSame), target(key), callback(std::move(callable)),
          keyed(true) {
        invoke = [](const EventDelegate& self, const T& record) {
            if (self.callback) {
                self.callback(record);
            }
        };
    }

    void operator()(const T& record) const { invoke(*this, record); }
    const EventHandlerId& Id() const { return id; }
    // A keyed handler's identity says nothing of its callable: two with the
    // same key may do different things.
    bool IsKeyed() const { return keyed; }
    bool operator==(const EventDelegate& other) const { return id == other.id; }

private:
    struct KeyedForm {};

    template <class C, class M>
    static EventHandlerId Make(const C* receiver, M method) {
        static_assert(sizeof(M) <= EventHandlerId::METHOD_BYTES, "method pointer does not fit the handler id");
        EventHandlerId made(typeid(T), typeid(M), receiver, &SameMethod<M>);
        std::memcpy(made.MethodBytes().data(), &method, sizeof(M));
        return made;
    }

    template <class M>
    static bool SameMethod(const unsigned char* a, const unsigned char* b) {
        M left;
        M right;
        std::memcpy(&left, a, sizeof(M));
        std::memcpy(&right, b, sizeof(M));
        return left == right;
    }

    static bool AlwaysSame(const unsigned char*, const unsigned char*) { return true; }

    template <class M>
    M Method() const {
        M method;
        std::memcpy(&method, id.MethodBytes().data(), sizeof(M));
        return method;
    }

    EventHandlerId id;
    const void* target;
    Function callback;
    bool keyed = false;
    void (*invoke)(const EventDelegate&, const T&) = nullptr;
};

} // namespace Zelmar::Core
