#include "engine/object.hpp"

#include "engine/scene_changes.hpp"

namespace engine {

// The tables are never freed: objects held in static storage may be
// destroyed after them at process exit, and must still find their slot.
std::vector<uint32_t>& ObjectRegistry::FreeSlots() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}

int32_t& ObjectRegistry::NextId() {
    static int32_t next = 0;
    return next;
}

Object::Object() {
    SceneChanges::Note();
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
    SceneChanges::Note();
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
