#pragma once
// FaceKit: the faces and the hair of the gym's people. A face is a small mesh of eyes and a mouth
// that sits on the front of a figure's head (head centre at 1.62 on the standing body, facing +z);
// it swaps for another face when the moment calls for one. Hair is a few cuts in one light cell,
// tinted per person, so that every cut is one draw however many heads wear it.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Mesh;
class MeshRenderer;
class Scene;
class SceneObject;
class AiController;
class ActivitiesAnimationEvents;
class AiSpeechPopUpHolder;

namespace FaceKit {

enum class Expression { Calm, Effort, Happy, Greeting, kCount };

const std::shared_ptr<Mesh>& FaceMesh(Expression e);

// The hair cuts; cut 0 is a shaved head (no hair object at all).
constexpr int kHairCuts = 5;
const std::shared_ptr<Mesh>& HairMesh(int cut);
// Natural hair colours, dark to light.
const std::vector<glm::vec4>& HairColours();

// A face on the head of the figure drawn at `head` (the object whose origin is the body's feet).
MeshRenderer& AddFace(Scene& s, SceneObject& head, Expression e = Expression::Calm);
// The n-th person's hair (cut and colour follow from n); null for a shaved head.
MeshRenderer* AddHair(Scene& s, SceneObject& head, int n);
// A chosen cut in a chosen colour (a worker's own look).
MeshRenderer& AddHair(Scene& s, SceneObject& head, int cut, glm::vec4 colour);

}  // namespace FaceKit

// CustomerFace: the customer's face follows its visit — a greeting as it comes in with its bubble,
// effort while it trains, a happy face under the shower and on the way out after it. Only a look:
// it reads the visit and changes nothing of it, and a run that strikes no poses leaves it be.
class CustomerFace : public Component {
 public:
  Ref<MeshRenderer> m_Face;
  Ref<AiController> m_AiController;
  Ref<ActivitiesAnimationEvents> m_Events;
  Ref<AiSpeechPopUpHolder> m_Speech;

  template <class V>
  void Visit(V& v) {
    v("m_Face", m_Face, kRequired);
    v("m_AiController", m_AiController, kRequired);
    v("m_Events", m_Events, kRequired);
    v("m_Speech", m_Speech);
  }

  FaceKit::Expression Current() const { return m_Expression; }
  // The face for the visit as it stands now (what OnFrame shows).
  FaceKit::Expression Choose();

 private:
  void OnFrame() override;

  FaceKit::Expression m_Expression = FaceKit::Expression::Calm;
  bool m_Showered = false;
};
