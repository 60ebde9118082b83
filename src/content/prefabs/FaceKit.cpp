#include "content/prefabs/FaceKit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "content/prefabs/VisitKit.h"
#include "customers/ActivitiesAnimationEvents.h"
#include "customers/AiController.h"
#include "customers/AiSpeechPopUpHolder.h"
#include "customers/InteractiveEnvironment.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace FaceKit {
namespace {
using VisitKit::Cell;
using VisitKit::Uv;

// The head every figure shares: a sphere of this radius about this centre.
constexpr float kHeadY = 1.62f, kHeadR = 0.2f;

// A flat feature lying on the head's front at (x, y): a box w wide and h high, turned by `roll`
// (radians, about the way the face looks), sunk half into the head so that the low-poly facets
// never show a gap under it.
void Feature(MeshBuilder& b, Cell cell, float x, float y, float w, float h, float roll = 0, float lift = 0) {
  const float dy = y - kHeadY;
  const float z = std::sqrt(std::max(0.0f, kHeadR * kHeadR - x * x - dy * dy));
  const float r = kHeadR * 0.95f + lift;
  const glm::vec3 n = glm::normalize(glm::vec3(x, dy, z));
  glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(0, kHeadY, 0) + n * r);
  m = glm::rotate(m, std::atan2(n.x, n.z), glm::vec3(0, 1, 0));
  m = glm::rotate(m, -std::asin(n.y), glm::vec3(1, 0, 0));
  m = glm::rotate(m, roll, glm::vec3(0, 0, 1));
  b.SetUv(Uv(cell));
  b.SetTransform(m);
  b.Box({w, h, 0.04f});
}

// A smile: short bars along a parabola from one corner of the mouth to the other, `sag` lower in
// the middle.
void Arc(MeshBuilder& b, Cell cell, float y, float halfWidth, float sag, float thick, int bars) {
  for (int i = 0; i < bars; ++i) {
    const float t0 = -1 + 2.0f * i / bars, t1 = -1 + 2.0f * (i + 1) / bars;
    const float x0 = t0 * halfWidth, x1 = t1 * halfWidth;
    const float y0 = y - sag * (1 - t0 * t0), y1 = y - sag * (1 - t1 * t1);
    const float len = std::hypot(x1 - x0, y1 - y0);
    Feature(b, cell, 0.5f * (x0 + x1), 0.5f * (y0 + y1), len * 1.15f, thick, std::atan2(y1 - y0, x1 - x0));
  }
}

constexpr float kEyeX = 0.075f, kEyeY = 1.665f, kMouthY = 1.555f;

void OpenEyes(MeshBuilder& b) {
  for (float side : {-1.0f, 1.0f}) {
    Feature(b, VisitKit::kDark, side * kEyeX, kEyeY, 0.042f, 0.06f);
    Feature(b, VisitKit::kWhite, side * kEyeX + 0.01f, kEyeY + 0.012f, 0.014f, 0.014f, 0, 0.004f);
  }
}

void Build(MeshBuilder& b, Expression e) {
  switch (e) {
    case Expression::Calm:
      OpenEyes(b);
      Arc(b, VisitKit::kDark, kMouthY + 0.012f, 0.045f, 0.016f, 0.016f, 3);
      break;
    case Expression::Effort:
      // Eyes squeezed shut under knitted brows, teeth gritted, a drop of sweat on the brow.
      for (float side : {-1.0f, 1.0f}) {
        Feature(b, VisitKit::kDark, side * kEyeX, kEyeY - 0.005f, 0.05f, 0.014f, side * -0.35f);
        Feature(b, VisitKit::kDark, side * 0.07f, 1.725f, 0.06f, 0.016f, side * 0.45f);
      }
      Feature(b, VisitKit::kDark, 0, kMouthY, 0.11f, 0.05f);
      Feature(b, VisitKit::kWhite, 0, kMouthY, 0.09f, 0.028f, 0, 0.004f);
      b.SetUv(Uv(VisitKit::kSky));
      b.SetTransform(VisitKit::At({0.15f, 1.74f, 0.12f}));
      b.Sphere(0.025f, 6, 3);
      break;
    case Expression::Happy:
      // Eyes closed in a smile, a wide grin and rosy cheeks.
      for (float side : {-1.0f, 1.0f}) {
        Feature(b, VisitKit::kDark, side * kEyeX - 0.013f, kEyeY, 0.032f, 0.014f, 0.6f);
        Feature(b, VisitKit::kDark, side * kEyeX + 0.013f, kEyeY, 0.032f, 0.014f, -0.6f);
        Feature(b, VisitKit::kPink, side * 0.12f, 1.585f, 0.05f, 0.03f, 0, -0.002f);
      }
      Arc(b, VisitKit::kDark, kMouthY + 0.02f, 0.065f, 0.03f, 0.02f, 5);
      break;
    case Expression::Greeting:
      // Brows up and the mouth open in a "hi".
      OpenEyes(b);
      for (float side : {-1.0f, 1.0f}) Feature(b, VisitKit::kDark, side * 0.075f, 1.73f, 0.05f, 0.014f, side * -0.2f);
      Feature(b, VisitKit::kDark, 0, kMouthY, 0.07f, 0.055f);
      Feature(b, VisitKit::kCoral, 0, kMouthY - 0.012f, 0.045f, 0.02f, 0, 0.004f);
      break;
    case Expression::kCount: break;
  }
}

void Cut(MeshBuilder& b, int cut) {
  if (cut == 0) return;
  b.SetUv(Uv(VisitKit::kWhite));
  // Every cut starts from a crop over the crown and the back of the head, clear of the face.
  b.SetTransform(VisitKit::At({0, 1.665f, -0.045f}) * glm::scale(glm::mat4(1), glm::vec3(1, 0.95f, 1)));
  b.Sphere(0.216f, 8, 5);
  switch (cut) {
    case 2:  // a ponytail
      b.SetTransform(VisitKit::At({0, 1.66f, -0.26f}));
      b.Sphere(0.07f, 6, 4);
      b.SetTransform(VisitKit::At({0, 1.52f, -0.27f}));
      b.Capsule(0.05f, 0.2f, 6);
      break;
    case 3:  // a bun on top
      b.SetTransform(VisitKit::At({0, 1.9f, -0.06f}));
      b.Sphere(0.095f, 8, 4);
      break;
    case 4:  // a flat top
      b.SetTransform(VisitKit::At({0, 1.84f, -0.03f}));
      b.RoundedBox({0.3f, 0.1f, 0.32f}, 0.03f, 1);
      break;
    default: break;
  }
}
}  // namespace

const std::shared_ptr<Mesh>& FaceMesh(Expression e) {
  static const std::vector<std::shared_ptr<Mesh>> meshes = [] {
    std::vector<std::shared_ptr<Mesh>> m;
    for (int i = 0; i < int(Expression::kCount); ++i) {
      MeshBuilder b;
      Build(b, Expression(i));
      m.push_back(b.Build());
    }
    return m;
  }();
  return meshes[size_t(e)];
}

const std::shared_ptr<Mesh>& HairMesh(int cut) {
  static const std::vector<std::shared_ptr<Mesh>> meshes = [] {
    std::vector<std::shared_ptr<Mesh>> m;
    for (int i = 0; i < kHairCuts; ++i) {
      MeshBuilder b;
      Cut(b, i);
      m.push_back(b.Build());
    }
    return m;
  }();
  return meshes[size_t(((cut % kHairCuts) + kHairCuts) % kHairCuts)];
}

const std::vector<glm::vec4>& HairColours() {
  static const std::vector<glm::vec4> c = {VisitKit::Color(40, 32, 30),   VisitKit::Color(84, 56, 38),
                                           VisitKit::Color(132, 88, 52),  VisitKit::Color(226, 190, 120),
                                           VisitKit::Color(190, 96, 50),  VisitKit::Color(178, 178, 186),
                                           VisitKit::Color(255, 128, 176)};
  return c;
}

MeshRenderer& AddFace(Scene& s, SceneObject& head, Expression e) {
  SceneObject& o = s.CreateObject("Face", &head);
  auto& r = o.AddComponent<MeshRenderer>(FaceMesh(e), VisitKit::Palette());
  r.castShadow = false;
  return r;
}

MeshRenderer* AddHair(Scene& s, SceneObject& head, int n) {
  // Cuts and colours step at different rates, so that neighbours in a pool look unlike each other;
  // one head in five is shaved.
  const int cut = n % kHairCuts;
  if (cut == 0) return nullptr;
  const auto& colours = HairColours();
  return &AddHair(s, head, cut, colours[size_t((n * 3 + n / 5) % int(colours.size()))]);
}

MeshRenderer& AddHair(Scene& s, SceneObject& head, int cut, glm::vec4 colour) {
  SceneObject& o = s.CreateObject("Hair", &head);
  auto& r = o.AddComponent<MeshRenderer>(HairMesh(cut), VisitKit::Palette());
  r.castShadow = false;
  r.tint = colour;
  return r;
}

}  // namespace FaceKit

using FaceKit::Expression;

Expression CustomerFace::Choose() {
  const AiController& c = *m_AiController;
  const AiControllerStates state = c.ReturnState();
  if (m_Events->IsInShowerLook()) {
    m_Showered = true;
    return Expression::Happy;
  }
  if (state == AiControllerStates::EnterGym) {
    if (!c.ReturnIsleavingGym()) m_Showered = false;  // a new visit of a customer back from the pool
    if (m_Showered) return Expression::Happy;
    const AiSpeechPopUpHolder* speech = m_Speech.Get();
    return speech && speech->ReturnSpeechSelected() && !c.ReturnIsleavingGym() ? Expression::Greeting
                                                                             : Expression::Calm;
  }
  if (state == AiControllerStates::LoopActivitie || state == AiControllerStates::StartActivitie) {
    const InteractiveEnvironment* machine = c.ReturnInteractiveActivitie();
    if (machine && machine->ReturnObjectTypeName() != InteractiveObjectEnum::Shower) return Expression::Effort;
  }
  if (m_Showered) return Expression::Happy;
  return Expression::Calm;
}

void CustomerFace::OnFrame() {
  if (!Animator::PosesShown()) return;  // nobody sees it
  const Expression e = Choose();
  if (e == m_Expression) return;
  m_Expression = e;
  m_Face->mesh = FaceKit::FaceMesh(e);
}
