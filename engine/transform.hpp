#pragma once

#include "engine/component.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

#include <string>
#include <string_view>

namespace engine {

// Position, rotation and scale of a scene object, local to its parent.
// World values are derived through the parent chain on demand (hierarchies
// here are a few levels deep, so no cache is kept).
class Transform : public Component {
public:
    static constexpr ComponentKind KIND = ComponentKind::Transform;
    using KindClass = Transform;
    Transform() { MarkKind(KIND); }
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; OnChanged(); }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); OnChanged(); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; OnChanged(); }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    // World scale, ignoring rotation-induced shear.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) { SetPosition(p); SetRotation(q); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vector3 eulerDeg) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDeg)); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());

    // Hierarchy. The parent is null for a root object of a scene.
    Transform* parent() const;
    // Moves the object under `parent` (null: to the root of the parent's
    // scene, or the active scene). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local ones.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Direct child by name, or a path "a/b/c"; nullptr if absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Bumped on every local change of this transform; renderers and physics
    // use it to skip unchanged objects.
    uint32_t version() const { return version_; }
    // Bumped on every change of any transform, so a system can tell in one
    // comparison that nothing in the world has moved.
    static uint64_t globalVersion() { return globalVersion_; }

protected:
    // Rect transforms hook here to re-derive their layout.
    virtual void OnChanged() {
        ++version_;
        ++globalVersion_;
    }
    // The copy path (Instantiate of an object): a new object under `parent`
    // whose transform is of this transform's kind, and the local values
    // (position, rotation, scale; a rect's anchors and size) of `source`.
    virtual SceneObject* NewObjectLikeThis(std::string name, Transform* parent) const;
    virtual void CopyLocalValuesFrom(const Transform& source);

private:
    friend class SceneObject;
    friend class Templates;
    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    uint32_t version_ = 0;
    inline static uint64_t globalVersion_ = 0;
};

} // namespace engine
