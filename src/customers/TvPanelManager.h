#pragma once
// TvPanelManager: the television over the reception — people in the gym and free training places.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Image;
class Text;

class TvPanelManager : public Component {
 public:
  // The entrance door's arrival and departure events; the door's owner wires them before the
  // panel comes into play (the panel listens while it is enabled).
  Event<>* m_OnComingIntoGym = nullptr;
  Event<>* m_OnLeavingGym = nullptr;

  void PeopleComeIn() { ChangePeople(+1); }
  void PeopleLeave() { ChangePeople(-1); }
  int ReturnPeopleIndex() const { return m_PeopleIndex; }
  int ReturnFreeTrainingSpotIndex() const { return m_FreeTrainingSpotIndex; }

  Ref<Text> m_PeopleText;
  Ref<Text> m_FreeTrainingSpotText;
  Ref<Image> m_HantelImage;
  std::string m_HantelGreen = "dumbbell_green";
  std::string m_HantelRed = "dumbbell_red";
  glm::vec4 m_HantelTextColorGreen{0.3f, 0.9f, 0.45f, 1};
  glm::vec4 m_HantelTextColorRed{1, 0.35f, 0.3f, 1};

  template <class V>
  void Visit(V& v) {
    v("m_PeopleText", m_PeopleText, kRequired);
    v("m_FreeTrainingSpotText", m_FreeTrainingSpotText, kRequired);
    v("m_HantelImage", m_HantelImage, kRequired);
    v("m_HantelGreen", m_HantelGreen);
    v("m_HantelRed", m_HantelRed);
    v("m_HantelTextColorGreen", m_HantelTextColorGreen);
    v("m_HantelTextColorRed", m_HantelTextColorRed);
  }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void ChangePeople(int by);
  void ChangeFreePlaces(int by);

  int m_PeopleIndex = 0;
  int m_FreeTrainingSpotIndex = 0;
  Subscription m_OnUsable, m_OnNotUsable, m_OnComing, m_OnLeaving;
};
