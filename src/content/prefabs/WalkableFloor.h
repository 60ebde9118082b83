#pragma once
// WalkableFloor: the floor a level walks on. When it comes into play it gives its rectangles to the
// navigation mesh; at its first frame, once every machine has cut its footprint out, the mesh is
// built. It also lays the hall's tiles and walls to its size.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

class WalkableFloor : public Component {
 public:
  // The hall: a rectangle centred on the object, x by z metres.
  glm::vec2 m_Size{24, 20};
  // More walkable rectangles (rooms bought later, corridors): centre x, centre z, size x, size z.
  std::vector<glm::vec4> m_Extra;
  // Sides of the hall that have a wall: back (+z), left (-x), right (+x); the front stays open.
  bool m_BackWall = true, m_SideWalls = true;

  template <class V>
  void Visit(V& v) {
    v("m_Size", m_Size);
    v("m_Extra", m_Extra);
    v("m_BackWall", m_BackWall);
    v("m_SideWalls", m_SideWalls);
  }

 protected:
  void OnCreated() override;
  void OnStart() override;

 private:
  void BuildLook();
  bool m_Built = false;
};
