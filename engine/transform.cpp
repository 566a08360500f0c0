/*
 * Places scene objects in the world and moves them within the object tree. A transform stores only
 * local values; world values are worked out on request by walking the parents, and the world
 * setters convert back to local ones before storing. Objects are owned by their parent's child
 * list or, for roots, by their scene's root list, so reparenting and reordering move that
 * ownership. Changes end in OnChanged, which bumps the version counters, while SetParent and
 * SetSiblingIndex also report to SceneChanges.
 */
#include "engine/transform.hpp"


#include "engine/lifecycle.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/scene_changes.hpp"
#include "engine/scene_object.hpp"

#include <algorithm>
#include <utility>

namespace engine {

namespace detail {
Scene* SceneForNewRoot(); // scene_manager.cpp
}

Transform* Transform::parent() const {
    SceneObject* p = gameObject().parentObject_;
    return p ? &p->transform() : nullptr;
}

// Applies scale, then rotation, then translation at each level, from this transform up to the
// root. With scale 2, no rotation and position 10 on an axis, a local 3 becomes 16 in the parent's
// space.
Vector3 Transform::TransformPoint(Vector3 p) const {
    for (const Transform* t = this; t; t = t->parent()) {
        p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
    }
    return p;
}

// Recurses to the root first, then undoes each level on the way back down in the reverse order of
// TransformPoint: translation, rotation, scale. A zero scale cannot be undone, so that axis yields
// 0 instead of infinity or NaN.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 local = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(local.x, localScale_.x), safeDiv(local.y, localScale_.y), safeDiv(local.z, localScale_.z)};
}

// The object's own rotation and scale do not affect its origin, so only the parents are applied to
// localPosition_.
Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

// Normalising at each level keeps rounding errors from building up along the chain.
Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
}

// Solves parent * local = world for the local rotation, hence the inverse on the left; quaternion
// products do not commute.
void Transform::SetRotation(Quaternion world) {
    Transform* p = parent();
    SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) {
        s = Vector3::Scale(s, p->localScale_);
    }
    return s;
}

// A target within about 1e-6 units gives no usable direction, so the rotation is then left as it
// is.
void Transform::LookAt(Vector3 worldTarget, Vector3 upHint) {
    Vector3 dir = worldTarget - position();
    if (dir.SqrMagnitude() > 1e-12f) {
        SetRotation(Quaternion::LookRotation(dir, upHint));
    }
}

// The walk starts at this transform itself, so a transform counts as a child of itself. SetParent
// relies on this to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject& self = gameObject();
    if (newParent == parent()) {
        return;
    }
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot make '" + self.name + "' a child of its own descendant '" + newParent->gameObject().name +
                   "'");
        return;
    }
    Component::TouchHierarchy();
    SceneChanges::Note();
    // World values, active state and scene are read before the move, because they depend on the
    // parent links that are rewritten below.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = self.activeInHierarchy_;
    Scene* oldScene = self.scene();

    // Take the object out of its current owner.
    std::unique_ptr<SceneObject> owned;
    // The pointer is moved out before its slot is erased; erasing it first would destroy the
    // object being moved.
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &self; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    };
    if (self.parentObject_) {
        take(self.parentObject_->children_);
    } else if (self.scene_) {
        take(self.scene_->roots_);
    }
    // The object was in neither list, so there is no ownership to hand over and its links stay as
    // they were.
    if (!owned) {
        return;
    }
    if (newParent) {
        SceneObject& np = newParent->gameObject();
        self.parentObject_ = &np;
        // Only roots hold a scene pointer after a move; for a child it is null and parentObject_
        // decides which list owns it.
        self.scene_ = nullptr;
        np.children_.push_back(std::move(owned));
    } else {
        // A detached object stays in its old scene while that is loaded; otherwise SceneForNewRoot
        // picks one.
        Scene* scene = oldScene && oldScene->isLoaded() ? oldScene : detail::SceneForNewRoot();
        self.parentObject_ = nullptr;
        self.scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }

    // Each world scale axis is divided by the new parent's: world scale 6 under a parent of scale
    // 2 is stored as 3. The scale is written directly, without OnChanged, because the two setters
    // that follow call it.
    if (worldPositionStays) {
        Transform* p = parent();
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        SetRotation(worldRot);
        SetPosition(worldPos);
    } else {
        // The local values are the same, but the new parent gives them a different world
        // placement, so the versions must still be bumped.
        OnChanged();
    }

    // Activation depends on the object's own flag and its parent's state. Lifecycle is called only
    // when the result differs from before the move, so moving between two active parents triggers
    // neither call.
    bool parentActive = self.parentObject_ ? self.parentObject_->activeInHierarchy_ : true;
    bool nowActive = self.activeSelf_ && parentActive;
    if (nowActive != wasActive) {
        if (nowActive) {
            Lifecycle::Activate(self);
        } else {
            Lifecycle::Deactivate(self);
        }
    }
}

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

Transform* Transform::GetChild(int index) const {
    auto& c = gameObject().children_;
    if (index < 0 || index >= static_cast<int>(c.size())) {
        return nullptr;
    }
    return &c[static_cast<size_t>(index)]->transform();
}

// Consumes the path one name at a time, taking the first living child that matches at each level.
// There is no backtracking: if the first "a" lacks a "b", "a/b" fails even when a second "a" has
// one. An empty path returns this transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        Transform* next = nullptr;
        for (auto& c : cur->gameObject().children_) {
            if (c->IsAlive() && c->name == part) {
                next = &c->transform();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    SceneObject& self = gameObject();
    const auto& list = self.parentObject_ ? self.parentObject_->children_ : self.scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &self) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index is the position after the move: in A B C D, moving B to 2 gives A C B D. Clamping to
// size - 1 keeps the insertion valid, since the list is one shorter once the entry is erased.
void Transform::SetSiblingIndex(int index) {
    SceneChanges::Note();
    SceneObject& self = gameObject();
    auto& list = self.parentObject_ ? self.parentObject_->children_ : self.scene_->roots_;
    int from = GetSiblingIndex();
    if (from < 0) {
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
    OnChanged();
}

SceneObject* Transform::NewObjectLikeThis(std::string name, Transform* parent) const {
    return SceneObject::Create(std::move(name), parent);
}

void Transform::CopyLocalValuesFrom(const Transform& source) {
    SetLocalPosition(source.localPosition_);
    SetLocalRotation(source.localRotation_);
    SetLocalScale(source.localScale_);
}

// The huge index is clamped to the last position by SetSiblingIndex.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

} // namespace engine
