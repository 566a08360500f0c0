#include "core/event_handler_id.hpp"

#include <functional>

namespace Zelmar::Core {

std::size_t EventHandlerId::Hash() const {
    std::size_t h = kind.hash_code();
    h ^= form.hash_code() + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<const void*>{}(receiver) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

bool EventHandlerId::operator==(const EventHandlerId& other) const {
    // Equal forms mean equal method pointer types, so either side's comparer
    // reads both buffers correctly.
    return kind == other.kind && form == other.form && receiver == other.receiver &&
           sameMethod(method.data(), other.method.data());
}

} // namespace Zelmar::Core
