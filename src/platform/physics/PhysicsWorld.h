#pragma once
// PhysicsWorld: the trigger-contact service. One per engine, stepped in FramePhase::PhysicsStep
// (50 times a second of scaled time, after the components' physics-step hooks).
//
// Each step it brings the colliders' footprints up to date in a Box2D world of sensors (broad and
// narrow phase), keeps the pairs whose height ranges also meet and at least one of which is a
// trigger, and delivers:
//   enter - the first step a pair touches;
//   stay  - every later step it still touches (the step of the enter included no stay);
//   exit  - the first step it no longer touches.
// Each event goes to every live component of the first collider's object (other = the second
// collider), then of the second's (other = the first). Pairs go in a fixed order (by the colliders'
// serials), enters first, then stays, then exits. A collider that is disabled, destroyed or whose
// object is deactivated loses its contacts without exit; if that happens inside a callback, it takes
// no further part in the step.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Engine;
class Collider;
class Component;
class SceneObject;
class b2World;
class b2Body;
struct b2AABB;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Current() { return s_Current; }

  // One physics step; the engine calls it through the phase hook.
  void Step();

  // Pairs touching after the last step.
  size_t ContactCount() const { return m_Contacts.size(); }
  bool AreTouching(const Collider& a, const Collider& b) const;
  // The colliders touching this one after the last step.
  std::vector<Collider*> Touching(const Collider& c) const;

 private:
  struct Signature {
    int shape = -1, axis = 0;
    float a = 0, b = 0, c = 0;
    // The turn about the vertical, in the fixtures themselves (the body is never turned): 0 where
    // the footprint is round and a turn changes nothing.
    float angle = 0;
    bool operator==(const Signature&) const = default;
  };
  // What a collider was placed from: while none of it changes (and its transform and its
  // parents' have not moved), its body stays where it is.
  struct Placed {
    std::uint64_t worldStamp = 0;
    int shape = -1, axis = 0, motion = -1;
    glm::vec3 center{0};
    glm::vec2 size{0};
    float radius = 0, length = 0, height = 0;
    bool operator==(const Placed&) const = default;
  };
  // The components of a collider's object that have a trigger hook of one kind, as they were when
  // the object's components last changed (SceneObject::ComponentEpoch): a component that has none
  // never comes to have one, so the list holds all that may still be called, in their order.
  struct Hooked {
    std::uint64_t epoch = ~std::uint64_t{0};
    std::vector<Component*> list;
  };
  struct Record {
    std::uint64_t serial = 0;
    Collider* collider = nullptr;
    Ref<Collider> alive;
    std::uint32_t generation = 0;
    b2Body* body = nullptr;
    Signature signature;
    Placed placed;
    glm::vec2 heightRange{0};
    long seenStep = 0;  // the last step that placed it (a clean fixed collider is not placed)
    mutable Hooked hooked[3];  // by Kind
  };
  // A pair by its colliders' serials (a < b), with their records: a record stays where it is in
  // the map until it is dropped, and a dropped record's pairs go with it.
  struct PairKey {
    std::uint64_t a, b;
    const Record* ra = nullptr;
    const Record* rb = nullptr;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
  };
  enum class Kind { Enter, Stay, Exit };
  // The Box2D parts of a footprint, in the order they go onto a body (PhysicsWorld.cpp).
  struct Shapes;

  void Sync();
  void MarkTouchedBelow(const SceneObject& object);
  void Place(Record& r);
  void Rebuild(Record& r, const Signature& s, const Shapes& shapes);
  bool Reshape(Record& r, const Signature& s, const Shapes& shapes);
  static void Footprint(const Collider& c, const Signature& s, Shapes& out);
  void Drop(std::uint64_t serial);
  // One box round all the body's fixtures; false for a body without any.
  static bool BoxOf(const b2Body& body, b2AABB& out);
  void WakeAround(const b2AABB& box);
  void Gather(std::vector<PairKey>& out) const;
  void Deliver(const PairKey& key, Kind kind);
  static const std::vector<Component*>& HookedOf(const Record& r, Kind kind);
  Collider* Live(std::uint64_t serial) const;
  const Record* LiveRecord(std::uint64_t serial) const;
  static Collider* Live(const Record* r);

  static inline PhysicsWorld* s_Current = nullptr;
  static inline std::uint64_t s_Serials = 0;
  // Worlds alive now: the watched transforms' notes are taken by whichever world steps first, so
  // a world leaves fixed colliders unvisited only while it is the only one (and has visited them
  // all since it became so).
  static inline int s_Alive = 0;
  bool m_Trusted = false;
  const std::uint64_t m_Serial = ++s_Serials;
  PhysicsWorld* m_Previous;
  std::unique_ptr<b2World> m_World;
  std::unordered_map<std::uint64_t, Record> m_Records;
  std::vector<PairKey> m_Contacts;  // sorted
  std::vector<PairKey> m_Now, m_Before, m_Entered, m_Stayed, m_Exited;  // a step's lists, kept for their room
  std::vector<b2AABB> m_StaticBoxes;  // round where fixed colliders placed anew in this step stood and stand
  long m_StepIndex = 0;
  Subscription m_Hook;
};
