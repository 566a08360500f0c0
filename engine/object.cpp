#include "engine/object.hpp"

namespace engine {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<uint32_t>& ObjectRegistry::FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

int32_t& ObjectRegistry::NextId() {
    static int32_t next = 0;
    return next;
}

Object::Object() {
    instanceId_ = ++ObjectRegistry::NextId();
    auto& slots = ObjectRegistry::Slots();
    auto& free = ObjectRegistry::FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[slot_] = {this, instanceId_};
}

Object::~Object() {
    if (alive_) {
        ObjectRegistry::Release(*this);
    }
}

void ObjectRegistry::Release(Object& object) {
    if (!object.alive_) {
        return;
    }
    object.alive_ = false;
    auto& slots = Slots();
    if (object.slot_ < slots.size() && slots[object.slot_].id == object.instanceId_) {
        slots[object.slot_] = {};
        FreeSlots().push_back(object.slot_);
    }
}

size_t ObjectRegistry::LiveCount() {
    return Slots().size() - FreeSlots().size();
}

} // namespace engine
