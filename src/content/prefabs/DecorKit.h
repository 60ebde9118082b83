#pragma once
// DecorKit: what makes the gym look lived in without taking part in play — the walls round the
// floor with a skirting board, windows, posters and mirrors on them, plants and a scale along
// them, and the small icons that float over the places the player acts on (a coin with a plus over
// a purchase spot, a wrench over a repair, an up arrow over the upgrade pad, a play sign over the
// money bag). The walls are worked out from the floor's rectangles, so any level that gives its
// floor gets them; all of it is merged into one mesh of the visit palette, one draw for the lot.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Camera;
class Engine;
class Mesh;
class ParticleEmitter;
class Scene;
class SceneObject;

namespace DecorKit {

// One straight stretch of the floor's outline: from a to b on the floor (x, z), with the unit
// normal that points into the floor.
struct Edge {
  glm::vec2 a{0}, b{0};
  glm::vec2 inward{0};
  float Length() const { return glm::length(b - a); }
};

// The outline of a union of floor rectangles (centre x, centre z, size x, size z): every stretch
// where floor meets no floor, collinear neighbours joined into one.
std::vector<Edge> Outline(const std::vector<glm::vec4>& rects);

// An area on the floor a prop must leave free: a box footprint, centre and half extents (x, z).
struct Area {
  glm::vec2 centre{0}, half{0};
};

// Where a prop stands: a circle on the floor and the prop's height. Seen from the camera, which
// looks north and down, a prop also hides the floor just north of it: Covers() counts that.
struct Footprint {
  glm::vec2 centre{0};
  float radius = 0.3f;
  float height = 1;
};
// The floor a prop hides: its base and the strip behind it up to where the camera's line over its
// top meets the floor.
Area Covers(const Footprint& f);
bool Overlaps(const Area& a, const Area& b);

// The places of play the scene holds, which no prop may stand on or hide: every trigger zone (a
// purchase spot, the desk, a training place, a repair spot, the upgrade pad, a tutorial step,
// the money), the slots of the reception's money pile, where a money bag lands and the machines.
// Floor areas that only retune the sound (the office, the shower corner, the mats) are walked on
// freely and not counted.
std::vector<Area> PlacesOfPlay(const Engine& engine);

// The walls, skirting, windows, posters, mirrors and props along the outline, in world space, as
// one mesh; the props it stood are added to `props`. Machines of the weight area within reach of
// a wall get a mirror there; props keep clear of `keepOut`.
std::shared_ptr<Mesh> DressWalls(const std::vector<Edge>& outline, const std::vector<Area>& keepOut,
                                 const std::vector<glm::vec2>& weightMachines, std::vector<Footprint>& props);

// A wall between the hall and a room (4 long, 1.4 high, 0.4 thick, centred on its object), with its
// skirting on both faces; the variants hang a picture or a window on both faces now and then.
const std::shared_ptr<Mesh>& PartitionWall(int variant);

// The icons, built once, each facing -z in its own space (the way FaceCamera turns it).
const std::shared_ptr<Mesh>& CoinPlusIcon();
const std::shared_ptr<Mesh>& WrenchIcon();
const std::shared_ptr<Mesh>& UpArrowIcon();
const std::shared_ptr<Mesh>& PlayIcon();
// An icon object at a place under a parent: it faces the camera and bobs gently.
SceneObject& Icon(Scene& s, SceneObject* parent, const std::shared_ptr<Mesh>& mesh, glm::vec3 at, float size = 1);

// A soft steam stream for a shower, off until SteamWithWater starts it.
SceneObject& Steam(Scene& s, SceneObject& parent, glm::vec3 at);

}  // namespace DecorKit

// The props an object stands on the floor, in world space once it has been placed; the gym's
// checks read them.
class PropFootprints : public Component {
 public:
  // Footprints in the object's own space (its turn about the vertical and its place count).
  std::vector<DecorKit::Footprint> m_Local;
  std::vector<DecorKit::Footprint> World() const;
};

// Turns an icon to face the camera every frame, and lets it bob a hand's breadth up and down.
// A run that draws nothing (the autopilot's sims) strikes no poses, and the icons do not turn.
class FaceCamera : public Component {
 public:
  glm::vec3 m_Rest{0};  // where it hangs in its parent's space, between two bobs
  float m_Bob = 0.08f;

 protected:
  void OnStart() override;
  void OnAfterFrame() override;

 private:
  float m_Phase = 0;
  // The camera it turned to last; looked for again only when that one is gone or off.
  Ref<Camera> m_Camera;
};

// The dressing of a gym: builds the walls' decor along the floor's outline once the level is all
// there (its machines and zones are known at the first frame).
class GymDecor : public Component {
 public:
  std::vector<glm::vec4> m_Floor;  // the floor's rectangles, world centre x, z and size x, z

 protected:
  void OnStart() override;
};

// Runs a steam stream while a shower's water runs.
class SteamWithWater : public Component {
 public:
  Ref<ParticleEmitter> m_Water, m_Steam;

 protected:
  void OnFrame() override;
};
