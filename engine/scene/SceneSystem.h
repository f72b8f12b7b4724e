#pragma once

namespace engine {

class Scene;
class GameObject;

// An engine service that runs inside a scene's frame loop (physics, navigation, animators,
// cameras, particles). Systems are called in the order they were added, at the points of the
// frame documented on Scene::Step.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After the components' FixedUpdate of one physics step; physics simulates here and sends
    // its notifications.
    virtual void FixedStep(Scene& scene, float fixedDeltaTime) {}
    // After the components' Update, routines and tweens.
    virtual void Update(Scene& scene, float deltaTime) {}
    // After the components' LateUpdate (cameras follow their targets here).
    virtual void LateUpdate(Scene& scene, float deltaTime) {}
    // An object became inactive in the hierarchy or is being destroyed: drop what refers to it.
    virtual void ObjectDeactivated(Scene& scene, GameObject& object) {}
    virtual void ObjectDestroyed(Scene& scene, GameObject& object) {}
};

}  // namespace engine
