#pragma once
// ZoneRing: a dashed outline on the floor at the edge of a zone the player stands in to do something
// (pay into a purchase spot, serve at the desk), so that where standing counts can be seen: the
// player counts as soon as its body touches the line. It shows while its zone takes part in contacts
// and hides when the zone is switched off (a hired receptionist takes the desk over), and it breathes
// a little so that the eye finds it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Collider;
class MeshRenderer;
class Scene;

class ZoneRing : public Component {
 public:
  // A ring object under the zone's object, drawn round the zone's box footprint in a colour.
  static ZoneRing& Attach(Scene& s, Collider& zone, glm::vec4 color);

  Ref<Collider> m_Zone;
  Ref<MeshRenderer> m_Renderer;
  glm::vec4 m_Color{1};

 protected:
  void OnFrame() override;
};
