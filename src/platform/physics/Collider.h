#pragma once
// Collider: a trigger volume on a scene object. The gym floor is a plane, so a collider is a
// footprint on the floor (a box, a circle, or a capsule) standing over a height range; two
// colliders touch when their footprints overlap and their height ranges meet. The physics world
// delivers enter / stay / exit to the components of both objects (see PhysicsWorld.h).
//
// The object's tag is the collider's tag ("Money", "UnlockArea", "Player", ...). A disabled
// collider, or one on an inactive object, takes no part in contacts, and its contacts end without
// an exit.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class Collider : public Component {
 public:
  enum class Shape { Box, Circle, Capsule };
  // Capsule axis: Y stands up (a circle footprint), X and Z lie on the floor (a rounded strip).
  enum class Axis { X, Y, Z };
  // Static colliders (zones, bundles on the floor) do not meet one another; a pair needs at
  // least one Moving collider (a walker, the player).
  enum class Motion { Static, Moving };

  Collider();
  ~Collider() override;

  Shape shape = Shape::Box;
  glm::vec3 center{0};          // local offset of the volume's middle
  glm::vec2 size{1, 1};         // box footprint: local x and z extents
  float radius = 0.5f;          // circle and capsule
  float length = 2;             // capsule: end to end along its axis
  Axis direction = Axis::Y;
  float height = 2;             // height range: center.y +- height / 2 (a standing capsule: its length)
  bool isTrigger = true;
  Motion motion = Motion::Static;

  const std::string& Tag() const;
  bool CompareTag(const std::string& tag) const;
  SceneObject& AttachedObject() const { return Object(); }

  // Taking part in contacts: enabled on an active object in play.
  bool IsInWorld() const { return m_InWorld; }
  // Identity for the physics world: unique for the life of the process; the generation grows each
  // time the collider comes into the world again.
  std::uint64_t Serial() const { return m_Serial; }
  std::uint32_t Generation() const { return m_Generation; }
  // The world-space height range [low, high].
  glm::vec2 HeightRange() const;

  // Every collider in the world, in the order they came in.
  static const std::vector<Collider*>& InWorld() { return s_InWorld; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  void Leave();
  friend class PhysicsWorld;
  // The physics world's record of this collider, found without a lookup: the world's serial and
  // the record's place (the world forgets it here when it drops the record).
  std::uint64_t m_RecordWorld = 0;
  void* m_Record = nullptr;
  static inline std::vector<Collider*> s_InWorld;
  static inline std::uint64_t s_NextSerial = 1;
  std::uint64_t m_Serial;
  std::uint32_t m_Generation = 0;
  bool m_InWorld = false;
  // The fields of the volume as the physics world last placed a fixed collider, and whether it
  // stands so since (none of its transforms touched, still in the world): kept here, where the
  // world's step looks first, so that a zone that stands still costs a glance.
  struct Volume {
    Shape shape;
    Axis direction;
    Motion motion;
    glm::vec3 center;
    glm::vec2 size;
    float radius, length, height;
    bool operator==(const Volume&) const = default;
  };
  Volume CurrentVolume() const { return {shape, direction, motion, center, size, radius, length, height}; }
  Volume m_PlacedVolume{};
  bool m_Clean = false;
};
