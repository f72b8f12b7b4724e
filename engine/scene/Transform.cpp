/*
 * Keeps only local values and works out world ones by walking up the parent_ chain; world setters
 * convert their input to local form before storing it. Moving a parent therefore carries its
 * descendants along without touching them or their version_. A parent link has two sides, parent_
 * and the parent's children_, which SetParent and DetachFromParent change together.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

Vector3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 worldPosition) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
    ++version_;
}

Quaternion Transform::Rotation() const {
    return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion worldRotation) {
    Quaternion q = worldRotation.Normalized();
    localRotation_ = parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q;
    ++version_;
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

// Scales, rotates, then translates, and passes the result up the chain. A root at (10, 0, 0) with
// scale 2 and no rotation maps (1, 0, 0) to (12, 0, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled = Vector3::Scale(localScale_, local);
    Vector3 inParent = localPosition_ + localRotation_ * scaled;
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The ancestors are undone first, from the root down, then this transform's own steps in
    // reverse order: 12 - 10 = 2, then 2 / 2 = 1.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
    // A zero scale flattens its axis and has no inverse, so that axis yields 0 instead of infinity
    // or NaN.
    auto safeDiv = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 d = worldTarget - Position();
    // Within about a millionth of a unit there is no usable direction, so the rotation is kept.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->GetGameObject().Name() == childName) return c;
    return nullptr;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    ++version_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf also counts the transform itself, so this covers parent == this. A cycle would
    // make the upward walks endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Warning("Cannot parent " + GetGameObject().Name() + " under itself or one of its children.");
        return;
    }
    // Read before the links change; afterwards these would be computed through the new chain.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    ++version_;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 6 under a parent of world scale 3 is stored as 2.
        Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
        auto safeDiv = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    GameObject& self = GetGameObject();
    self.GetScene().RefreshActivation(self, parent_ ? parent_->GetGameObject().ActiveInHierarchy() : true);
}

void Transform::Fields(FieldVisitor& v) {
    if (v.IsReading()) ++version_;  // a reading visitor writes the fields in place
    auto vec = [&v](std::string_view name, Vector3& x) {
        if (v.BeginRecord(name)) {
            v.Field("x", x.x);
            v.Field("y", x.y);
            v.Field("z", x.z);
            v.EndRecord();
        }
    };
    vec("position", localPosition_);
    // Angles are only the visited form: when writing, this copy is dropped and localRotation_
    // stays untouched.
    Vector3 euler = localRotation_.EulerAngles();
    vec("rotation", euler);
    if (v.IsReading()) localRotation_ = Quaternion::Euler(euler);
    vec("scale", localScale_);
}

}  // namespace engine
