#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

// Position, rotation and scale of a scene object, local to its parent. Every scene object has
// exactly one. World values are computed from the chain of parents when asked.
class Transform final : public Component {
public:
    Transform() = default;

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        ++version_;
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.Normalized();
        ++version_;
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        ++version_;
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        ++version_;
    }

    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion Rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // World scale, ignoring any skew that rotated parents with uneven scale would cause.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    void SetForward(Vector3 forward) { SetRotation(Quaternion::LookRotation(forward)); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());
    void LookAt(const Transform& target, Vector3 up = Vector3::Up()) { LookAt(target.Position(), up); }
    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees) {
        localRotation_ = (localRotation_ * Quaternion::Euler(eulerDegrees)).Normalized();
        ++version_;
    }

    Transform* Parent() const { return parent_; }
    // Grows with every change of this transform's own position, rotation, scale or parent (not
    // with its parents' changes): a transform whose version and whose parents' versions are all
    // the same has not moved, so code that mirrors it elsewhere (physics bodies) can skip
    // reading it again.
    std::uint64_t Version() const { return version_; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    // A null parent makes the object a root. Parenting under itself or a descendant is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();

    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform* Find(std::string_view childName) const;

    void Fields(FieldVisitor& visitor) override;

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::uint64_t version_ = 0;
    std::vector<Transform*> children_;
};

}  // namespace engine
