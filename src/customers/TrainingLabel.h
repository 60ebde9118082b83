/*
 * Holds the two looks of a training bar, arm and whistle, together with the state of its pulse.
 * The enable and disable calls swap sprite and bar colour, while the speed calls change scale,
 * time and index together.
 */
#pragma once
// TrainingLabel: the training bar's icon turns into a whistle and the label pulses faster with each
// coach.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;

class TrainingLabel : public Component {
 public:
  void IncreaseWhistleAnimationSpeed();
  void DecreaseWhistleAnimationSpeed();
  void EnableWhistleShow();
  void DisableWhislteShow();

  glm::vec3 ReturnScale() const { return m_Scale; }
  float ReturnTime() const { return m_Time; }
  int ReturnIndex() const { return index; }

  Ref<Image> m_IconSpriteRendrer;
  std::string m_ArmSprite = "arm";
  std::string m_WhistleSprite = "whistle";
  glm::vec4 m_ArmBarColor{0.35f, 0.8f, 1, 1};
  glm::vec4 m_WhistleBarColor{1, 0.78f, 0.2f, 1};
  Ref<Image> m_BarImage;

  template <class V>
  void Visit(V& v) {
    v("m_IconSpriteRendrer", m_IconSpriteRendrer, kRequired);
    v("m_ArmSprite", m_ArmSprite);
    v("m_WhistleSprite", m_WhistleSprite);
    v("m_ArmBarColor", m_ArmBarColor);
    v("m_WhistleBarColor", m_WhistleBarColor);
    v("m_BarImage", m_BarImage, kRequired);
  }

 protected:
  void OnCreated() override;

 private:
  void Pulse();

  // The size the pulse swings to, not the size on screen: two increases make it 1.2 times
  // m_BaseScale.
  glm::vec3 m_Scale{1};
  glm::vec3 m_BaseScale{1};
  // Length of one way of the yoyo; a full pulse takes twice this.
  float m_Time = 0.2f;
  int index = 1;
};
