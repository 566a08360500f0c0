#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Base of scene objects and components. Every object gets an instance id,
// unique for the whole process and never reused, and a slot in the liveness
// table that Ref<T> checks. Destroying an object releases the slot at once
// (Refs read absent from then on); its memory is freed at the end of the
// frame, so a method that destroys its own object may still finish.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t GetInstanceID() const { return instanceId_; }
    // False once destruction has begun.
    bool IsAlive() const { return alive_; }

private:
    friend class ObjectRegistry;
    template <class T>
    friend class Ref;
    int32_t instanceId_;
    uint32_t slot_;
    bool alive_ = true;
};

// The liveness table behind Ref<T>: slot index → (object, id).
class ObjectRegistry final {
public:
    static Object* Lookup(uint32_t slot, int32_t id) {
        auto& s = Slots();
        if (slot < s.size() && s[slot].id == id) {
            return s[slot].object;
        }
        return nullptr;
    }
    // Marks the object dead and frees its slot (Refs read absent).
    static void Release(Object& object);
    static size_t LiveCount();

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        int32_t id = 0;
    };
    // Inline: every Ref read comes through here. Never destroyed, so objects
    // freed during static teardown still find it.
    static std::vector<Slot>& Slots() {
        static auto* slots = new std::vector<Slot>();
        return *slots;
    }
    static std::vector<uint32_t>& FreeSlots();
    static int32_t& NextId();
};

// A weak handle to an object: reads as absent once the object is destroyed.
// Keep a Ref, never a raw pointer, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }

    void Reset(T* object = nullptr) {
        if (object && object->IsAlive()) {
            const Object* base = object;
            slot_ = base->slot_;
            id_ = base->instanceId_;
            ptr_ = object;
        } else {
            slot_ = 0;
            id_ = 0;
            ptr_ = nullptr;
        }
    }
    Ref& operator=(T* object) {
        Reset(object);
        return *this;
    }

    // The object, or nullptr once it no longer exists.
    T* Get() const {
        if (!ptr_ || ObjectRegistry::Lookup(slot_, id_) == nullptr) {
            return nullptr;
        }
        return ptr_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    int32_t InstanceId() const { return id_; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    int32_t id_ = 0;
};

} // namespace engine
