#pragma once
// A 20 x 20 m gym floor for the walking workers, and the parts of a worker that walks: agent,
// mover, animator with the workers' parameters, and a body to dress.
#include <memory>
#include <string>

#include "customers/AiMover.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "staff/WorkerFixture.h"

class WalkerFixture : public WorkerFixture {
 protected:
  WalkerFixture() {
    nav.Mesh().AddFloorRect({0, 0, 0}, {20, 20});
    nav.Mesh().Build();
  }

  // An object with what every walking worker carries; the worker component is added by the test.
  SceneObject& WalkerBody(const std::string& id, glm::vec3 at) {
    SceneObject& o = Entity(id);
    o.GetTransform().SetPosition(at);
    auto& agent = o.AddComponent<NavAgent>();
    agent.speed = 3;
    animator = &o.AddComponent<Animator>();
    auto graph = std::make_shared<AnimatorController>();
    graph->AddFloat("Run").AddBool("Training").AddBool("IdleFixing").AddTrigger("StartFixing").AddTrigger("EndFixing");
    graph->AddState("Idle");
    animator->SetController(graph);
    mover = &o.AddComponent<AiMover>();
    mover->m_NavMeshAgent = &agent;
    mover->m_Animator = animator;
    body = &o.AddComponent<MeshRenderer>();
    body->material = std::make_shared<Material>();
    return o;
  }
  // A place a worker stands, facing +z.
  SceneObject& Spot(const std::string& name, glm::vec3 at, SceneObject* parent = nullptr) {
    SceneObject& o = scene->CreateObject(name, parent);
    o.GetTransform().SetPosition(at);
    return o;
  }
  static float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

  Navigation nav{engine};
  Animator* animator = nullptr;
  AiMover* mover = nullptr;
  MeshRenderer* body = nullptr;
};
