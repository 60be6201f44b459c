/*
 * Builds the small worlds that physics tests run in. The box, sphere and capsule helpers go
 * through one placing function, which creates the scene object with its layer and pose, then add
 * their collider to it and set its dimensions. They return the collider, through which a test
 * reaches the object to add a body. Nothing here advances time, so a test steps the runner itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"

namespace PhysicsTesting {

// An engine on a simulated clock with one empty scene, and helpers that place primitive colliders.
class PhysicsFixture : public ::testing::Test {
 protected:
  // Must stay the first member: the references below are initialised from it in order of
  // declaration.
  Platform::HeadlessRunner runner;
  Platform::Engine& engine = runner.engine();
  Platform::Scene& scene = engine.CreateEmptyScene("Physics");
  Platform::PhysicsWorld& world = Platform::PhysicsWorld::Of(engine);

  // The yaw goes in as the Y Euler angle, with the other two zero.
  Platform::SceneObject& Place(const std::string& name, const Platform::Vector3& position, float yaw = 0,
                               int layer = 0) {
    Platform::SceneObject& object = scene.CreateObject(name);
    object.SetLayer(layer);
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles({0, yaw, 0});
    return object;
  }
  Platform::BoxCollider& Box(const std::string& name, const Platform::Vector3& position, const Platform::Vector3& size,
                             float yaw = 0, int layer = 0) {
    auto& box = Place(name, position, yaw, layer).AddComponent<Platform::BoxCollider>();
    box.SetSize(size);
    return box;
  }
  Platform::SphereCollider& Sphere(const std::string& name, const Platform::Vector3& position, float radius,
                                   int layer = 0) {
    auto& sphere = Place(name, position, 0, layer).AddComponent<Platform::SphereCollider>();
    sphere.SetRadius(radius);
    return sphere;
  }
  Platform::CapsuleCollider& Capsule(const std::string& name, const Platform::Vector3& position, float radius,
                                     float height, float yaw = 0, int layer = 0) {
    auto& capsule = Place(name, position, yaw, layer).AddComponent<Platform::CapsuleCollider>();
    capsule.SetRadius(radius);
    capsule.SetHeight(height);
    return capsule;
  }
  // A static floor whose top is at y = 0.
  Platform::BoxCollider& Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

  // A hit without a collider gives "nothing", so a comparison fails with a readable name instead
  // of dereferencing null.
  static std::string NameOf(const Platform::RaycastHit& hit) {
    return hit.collider ? hit.collider->sceneObject().name() : std::string("nothing");
  }
};

}  // namespace PhysicsTesting
