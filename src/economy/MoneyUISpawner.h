#pragma once
// MoneyUISpawner: flies a money icon from a place in the gym to the wallet counter and credits the
// coins when it arrives; a running "+N" text sums a burst of pickups.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Camera;
class GameManager;
class MoneyUIPooler;
class RectTransform;
class SaveProgression;
class Text;
class Transform;

class MoneyUISpawner : public Component {
 public:
  static constexpr float kFlight = 0.8f;
  // Reference screen of the interface, in pixels.
  static constexpr glm::vec2 kScreen{1080, 1920};

  void SpawnMoneyUI(Transform& position, int32_t moneyValue, bool randomPosition, float delaySpawn, bool instansSave);

  int32_t ReturnMoneyTextIndex() const { return m_MoneyTextIndex; }
  int ReturnIconsInFlight() const { return m_InFlight; }
  // The canvas's size in its own units: the screen over the interface's scale.
  static glm::vec2 CanvasSize();

  Ref<Camera> m_Camera;
  Ref<RectTransform> m_MovePosition;
  Ref<Text> m_MoneyText;
  Ref<MoneyUIPooler> m_MoneyUIPooler;

  template <class V>
  void Visit(V& v) {
    v("m_Camera", m_Camera);
    v("m_MovePosition", m_MovePosition);
    v("m_MoneyText", m_MoneyText);
    v("m_MoneyUIPooler", m_MoneyUIPooler);
  }

 public:
  Ref<GameManager> m_GameManager;  // the scene's builder hands it the game manager

 protected:
  void OnStart() override;

 private:
  glm::vec2 CanvasPoint(glm::vec3 world) const;
  void ShowRunningSum(glm::vec3 world, int32_t value);
  void Arrived(RectTransform& icon, int32_t value, bool save);
  void PulseWallet();
  SaveProgression* Wallet() const;

  Ref<Camera> m_MainCamera;
  int32_t m_MoneyTextIndex = 0;
  int m_InFlight = 0;
};
