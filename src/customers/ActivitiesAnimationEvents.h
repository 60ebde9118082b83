#pragma once
// ActivitiesAnimationEvents: what the customer's animation clips call by name — getting up after an
// activity, the animation speed, and the shower look going on and off.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class AiController;
class Mesh;
class MeshRenderer;
class ParticleEmitter;
class Texture;

class ActivitiesAnimationEvents : public Component {
 public:
  void LeaveGymActivation();
  void ResetAnimationSpeed();
  void GoToShower();
  void EndShower();
  void ShowerEndParticals();
  void SetShowerTexture(std::shared_ptr<Texture> texture) { m_NakedTexture = std::move(texture); }

  bool IsInShowerLook() const { return m_InShowerLook; }

  Ref<AiController> m_AiController;
  Ref<MeshRenderer> m_SkinnedMeshRenderer;
  std::shared_ptr<Mesh> m_NakedMesh;
  Ref<ParticleEmitter> m_ChangeClothesParticals;

  template <class V>
  void Visit(V& v) {
    v("m_AiController", m_AiController, kRequired);
    v("m_SkinnedMeshRenderer", m_SkinnedMeshRenderer, kRequired);
    v("m_ChangeClothesParticals", m_ChangeClothesParticals, kRequired);
  }

 protected:
  void OnCreated() override;

 private:
  void Puff();

  std::shared_ptr<Texture> m_NakedTexture;
  std::shared_ptr<Mesh> m_ExistingMesh;
  std::shared_ptr<Texture> m_ExistingTexture;
  bool m_InShowerLook = false;
};
