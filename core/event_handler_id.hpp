#pragma once

#include <array>
#include <cstddef>
#include <typeindex>

namespace Zelmar::Core {

// What makes two typed handlers "the same handler" on the bus: the record kind
// they take, the form they were built in, the receiver and the method. Built
// afresh from the same receiver and method, a handler compares equal to the one
// registered earlier, which is what lets a caller remove a handler without
// keeping the object it registered.
class EventHandlerId final {
public:
    static constexpr std::size_t METHOD_BYTES = 32;

    struct Hasher {
        std::size_t operator()(const EventHandlerId& id) const { return id.Hash(); }
    };

    EventHandlerId(std::type_index recordKind, std::type_index handlerForm, const void* handlerReceiver,
        bool (*methodComparer)(const unsigned char*, const unsigned char*))
        : kind(recordKind), form(handlerForm), receiver(handlerReceiver), sameMethod(methodComparer) {}

    std::type_index Kind() const { return kind; }
    const void* Receiver() const { return receiver; }
    std::size_t Hash() const;
    bool operator==(const EventHandlerId& other) const;

    // Raw storage of the method pointer; read back only through sameMethod,
    // which knows its real type.
    std::array<unsigned char, METHOD_BYTES>& MethodBytes() { return method; }
    const std::array<unsigned char, METHOD_BYTES>& MethodBytes() const { return method; }

private:
    std::type_index kind;
    std::type_index form;
    const void* receiver;
    bool (*sameMethod)(const unsigned char*, const unsigned char*);
    std::array<unsigned char, METHOD_BYTES> method{};
};

} // namespace Zelmar::Core
