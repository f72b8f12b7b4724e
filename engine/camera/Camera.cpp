/*
 * Turns world points into viewport and screen positions and back, and hands the renderer the
 * matrices for it. The conversions and the matrix getters share two helpers, WorldToEye and
 * Projection, which are computed afresh on each call, so a changed Transform, lens or aspect shows
 * at once. OnEnable and OnDisable keep a file-wide list of enabled cameras, which MainOf searches
 * for the tagged one of a scene. The screen versions only scale to or from viewport coordinates by
 * the screen's size in pixels.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/MathFields.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// A perspective near distance of zero would give every point the same depth, so the near plane is
// kept at least this far out.
constexpr float kSmallestPerspectiveNear = 0.01f;

// Enabled cameras in the order they were enabled, so that Main() needs no scene search.
// Main thread only; handles, so that a camera whose scene went away reads dead.
std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

// The Transform's scale is left out, so scaling a camera's object does not stretch the picture.
// Transposing inverts the matrix because it is a pure rotation.
glm::mat4 WorldToEye(const Transform& t) {
    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    glm::mat4 rotation = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    // The inverse of the camera's pose: undo the move, then the turn.
    return glm::transpose(rotation) * glm::translate(glm::mat4(1), glm::vec3(-p.x, -p.y, -p.z));
}

glm::mat4 Projection(bool orthographic, const LensSettings& lens, float aspect) {
    if (orthographic) {
        float h = lens.orthographicSize, w = h * aspect;
        float farPlane = std::max(lens.farClipPlane, lens.nearClipPlane + 0.01f);
        return glm::orthoLH_NO(-w, w, -h, h, lens.nearClipPlane, farPlane);
    }
    float nearPlane = std::max(lens.nearClipPlane, kSmallestPerspectiveNear);
    // Far is at least twice near, so the depth range never collapses: near 0.3 with far 0.1 gives
    // a far plane of 0.6.
    float farPlane = std::max(lens.farClipPlane, nearPlane * 2);
    return glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), aspect, nearPlane, farPlane);
}

std::array<float, 16> ToArray(const glm::mat4& m) {
    std::array<float, 16> out;
    const float* p = glm::value_ptr(m);
    std::copy(p, p + 16, out.begin());
    return out;
}

}  // namespace

Camera::Camera() {
    RequestFrameCalls(0);
}

Camera* Camera::Main() {
    Scene* scene = Scene::Active();
    return scene ? MainOf(*scene) : nullptr;
}

Camera* Camera::MainOf(const Scene& scene) {
    auto& list = EnabledCameras();
    // Dropping dead references first lets the loop below use Get() without a null check.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Camera>& c) { return !c; }), list.end());
    for (const Ref<Camera>& ref : list) {
        Camera* c = ref.Get();
        if (&c->GetScene() == &scene && c->GetGameObject().CompareTag(kMainCameraTag) &&
            c->IsActiveAndEnabled())
            return c;
    }
    return nullptr;
}

void Camera::OnEnable() {
    // A camera enabled again goes to the end, behind those that stayed enabled.
    EnabledCameras().emplace_back(this);
}

void Camera::OnDisable() {
    auto& list = EnabledCameras();
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const Ref<Camera>& c) { return c == this || !c; }),
        list.end());
}

float Camera::Aspect() const {
    if (aspect_ > 0) return aspect_;
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    glm::vec4 eye = WorldToEye(GetTransform()) * glm::vec4(world.x, world.y, world.z, 1);
    glm::vec4 clip = Projection(orthographic_, lens_, Aspect()) * eye;
    float w = clip.w;
    // A point in the camera's own plane has no projection; keep it finite, far off the view.
    if (std::fabs(w) < 1e-6f) w = std::copysign(1e-6f, w);
    // Clip space runs from -1 to 1, so x / w = 0.5 becomes 0.75. The z is the distance along the
    // forward axis, not the clip depth.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, eye.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Ray ray = ViewportPointToRay({viewport.x, viewport.y});
    // The ray's direction has a forward component of cos(angle off the axis); walk along it
    // until the distance along the forward axis is z.
    Vector3 forward = Forward();
    float along = Vector3::Dot(ray.direction, forward);
    // The ray starts on the near plane, so that depth is already covered: with near 0.3, z 10 and
    // along 0.8 the walk is 9.7 / 0.8 = 12.125.
    float startDepth = Vector3::Dot(ray.origin - GetTransform().Position(), forward);
    if (std::fabs(along) < 1e-6f) return ray.origin;
    return ray.GetPoint((viewport.z - startDepth) / along);
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    glm::mat4 inverse = glm::inverse(Projection(orthographic_, lens_, Aspect()) * WorldToEye(GetTransform()));
    float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1;
    // Depths -1 and 1 are the near and far planes. Both points must be divided by their w after
    // the inverse, or a perspective ray would point the wrong way.
    glm::vec4 nearPoint = inverse * glm::vec4(x, y, -1, 1);
    glm::vec4 farPoint = inverse * glm::vec4(x, y, 1, 1);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    Vector3 origin{a.x, a.y, a.z};
    return {origin, (Vector3{b.x, b.y, b.z} - origin).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay(
        {screen.x / static_cast<float>(Screen::Width()), screen.y / static_cast<float>(Screen::Height())});
}

std::array<float, 16> Camera::ViewMatrix() const {
    return ToArray(WorldToEye(GetTransform()));
}

std::array<float, 16> Camera::ProjectionMatrix() const {
    return ToArray(Projection(orthographic_, lens_, Aspect()));
}

void Camera::Fields(FieldVisitor& visitor) {
    Visit(visitor, "orthographic", orthographic_);
    Visit(visitor, "fieldOfView", lens_.fieldOfView);
    Visit(visitor, "orthographicSize", lens_.orthographicSize);
    Visit(visitor, "nearClipPlane", lens_.nearClipPlane);
    Visit(visitor, "farClipPlane", lens_.farClipPlane);
    // The raw value, not the result of Aspect(): zero must go on meaning the screen's own ratio.
    Visit(visitor, "aspect", aspect_);
}

}  // namespace engine
