#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/PortableMath.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace {
constexpr float kMinExtent = 0.005f;  // Box2D refuses degenerate shapes

b2Vec2 Floor(const glm::vec3& p) { return {p.x, p.z}; }

template <class K>
bool HasHookOf(const Component& c, K kind) {
  return kind == K::Enter  ? ComponentHooks::HasTriggerEnter(c)
         : kind == K::Stay ? ComponentHooks::HasTriggerStay(c)
                           : ComponentHooks::HasTriggerExit(c);
}

bool LiveComponent(const Component& c) {
  return c.IsCreated() && c.IsActiveAndEnabled() && !c.IsBeingDestroyed() && c.Object().InPlay();
}
}  // namespace

// A box, a circle, or a capsule lying down as a box with a circle at each end.
struct PhysicsWorld::Shapes {
  static constexpr int kMost = 3;
  struct Part {
    bool round = false;
    b2CircleShape circle;
    b2PolygonShape box;
  };
  Part parts[kMost];
  int count = 0;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : m_Previous(s_Current), m_World(std::make_unique<b2World>(b2Vec2(0, 0))) {
  s_Current = this;
  ++s_Alive;
  // Sleeping bodies would stop their contacts from being updated.
  m_World->SetAllowSleeping(false);
  // Nothing pushes anything: there are no forces to clear after a step.
  m_World->SetAutoClearForces(false);
  m_Hook = engine.AddPhaseHook(FramePhase::PhysicsStep, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
  --s_Alive;
  if (s_Current == this) s_Current = m_Previous;
}

void PhysicsWorld::Step() {
  ++m_StepIndex;
  Sync();
  // Only the contacts are wanted: a step of no time finds the new pairs and works out which touch,
  // and leaves out the solver, its islands and its clocks (every fixture is a sensor, nothing is
  // pushed or moved by the world).
  m_World->Step(0, 1, 1);
  // The step's lists are kept from step to step (cleared, not freed): no allocation a step.
  std::vector<PairKey>& now = m_Now;
  std::vector<PairKey>& before = m_Before;
  Gather(now);
  before.swap(m_Contacts);
  m_Contacts = now;

  std::vector<PairKey>& entered = m_Entered;
  std::vector<PairKey>& stayed = m_Stayed;
  std::vector<PairKey>& exited = m_Exited;
  entered.clear();
  stayed.clear();
  exited.clear();
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(entered));
  std::set_intersection(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(stayed));
  std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(exited));
  for (auto& k : entered) Deliver(k, Kind::Enter);
  for (auto& k : stayed) Deliver(k, Kind::Stay);
  for (auto& k : exited) Deliver(k, Kind::Exit);

  // Colliders switched off by a callback leave their pairs now, without an exit.
  std::erase_if(m_Contacts, [](const PairKey& k) { return !Live(k.ra) || !Live(k.rb); });
}

Collider* PhysicsWorld::Live(const Record* r) {
  Collider* c = r ? r->alive.Get() : nullptr;
  if (!c || !c->IsInWorld() || c->Generation() != r->generation) return nullptr;
  return r->collider;
}

const PhysicsWorld::Record* PhysicsWorld::LiveRecord(std::uint64_t serial) const {
  auto it = m_Records.find(serial);
  if (it == m_Records.end()) return nullptr;
  return Live(&it->second) ? &it->second : nullptr;
}

Collider* PhysicsWorld::Live(std::uint64_t serial) const { return Live(LiveRecord(serial)); }

void PhysicsWorld::MarkTouchedBelow(const SceneObject& object) {
  for (const auto& component : object.Components())
    if (auto* c = dynamic_cast<Collider*>(component.get())) c->m_Clean = false;
  for (const auto& child : object.Children()) MarkTouchedBelow(*child);
}

void PhysicsWorld::Sync() {
  // Zones, machines and bundles lying on the floor mostly stand as they stood: a fixed collider
  // none of whose transforms was touched since it was placed, that has not left the world since
  // and whose volume's fields are as they were, is not visited (placing it would find it as it
  // was). Its record stays as it is.
  const bool trusted = m_Trusted && s_Alive == 1;
  Transform::TakeWatchedTouches([&](Transform& t) {
    if (trusted) MarkTouchedBelow(t.Owner());
  });
  size_t seen = 0;
  for (Collider* c : Collider::InWorld()) {
    if (trusted && c->m_Clean && c->m_RecordWorld == m_Serial && c->CurrentVolume() == c->m_PlacedVolume) {
      ++seen;
      continue;
    }
    // A record the collider points at was made for it (and the pointer is taken back when the
    // record goes); one found by serial may be an old one's.
    Record* r = c->m_RecordWorld == m_Serial ? static_cast<Record*>(c->m_Record) : nullptr;
    bool ours = r != nullptr;
    if (!r) {
      auto found = m_Records.find(c->Serial());
      r = found != m_Records.end() ? &found->second : nullptr;
    }
    if (r && ((!ours && r->alive.Get() != c) || r->generation != c->Generation())) {
      Drop(c->Serial());  // back in the world after leaving it: a fresh start, old pairs forgotten
      r = nullptr;
    }
    if (!r) {
      r = &m_Records[c->Serial()];
      r->serial = c->Serial();
      r->collider = c;
      r->alive = Ref<Collider>(c);
      r->generation = c->Generation();
      c->m_RecordWorld = m_Serial;
      c->m_Record = r;
    }
    r->seenStep = m_StepIndex;
    ++seen;
    Place(*r);
    c->m_Clean = r->body->GetType() == b2_staticBody;
    if (c->m_Clean) {
      c->m_PlacedVolume = c->CurrentVolume();
      for (const SceneObject* o = &c->Object(); o; o = o->Parent()) o->GetTransform().Watch();
    }
  }
  m_Trusted = s_Alive == 1;
  for (const b2AABB& box : m_StaticBoxes) WakeAround(box);
  m_StaticBoxes.clear();
  // Each collider in the world has its own record: when they are as many, none is gone.
  if (seen == m_Records.size()) return;
  std::vector<std::uint64_t> gone;
  // A record not placed in this step is gone unless it is a clean one's: its collider is still
  // in the world with the generation it was placed at, so the loop above met it.
  for (auto& [serial, r] : m_Records)
    if (r.seenStep != m_StepIndex && !Live(&r)) gone.push_back(serial);
  // Bodies leave Box2D in the order they came, not the hash table's: the order Box2D reuses their
  // slots in is then the same on every library.
  std::sort(gone.begin(), gone.end());
  for (auto serial : gone) Drop(serial);
}

void PhysicsWorld::Drop(std::uint64_t serial) {
  auto it = m_Records.find(serial);
  if (it == m_Records.end()) return;
  if (it->second.body) m_World->DestroyBody(it->second.body);
  if (Collider* c = it->second.alive.Get(); c && c->m_RecordWorld == m_Serial) {
    c->m_Clean = false;
    c->m_RecordWorld = 0;
    c->m_Record = nullptr;
  }
  m_Records.erase(it);
  std::erase_if(m_Contacts, [serial](const PairKey& k) { return k.a == serial || k.b == serial; });
}

void PhysicsWorld::Place(Record& r) {
  Collider& c = *r.collider;
  const Transform& t = c.Object().GetTransform();
  // Most colliders (zones, machines, spots) never move: one that has not moved and whose volume
  // is as it was keeps its body as it stands.
  const Placed placed{t.WorldStamp(), static_cast<int>(c.shape), static_cast<int>(c.direction), static_cast<int>(c.motion),
                      c.center, c.size, c.radius, c.length, c.height};
  // A moving collider that stayed where it was sleeps through the step: Box2D then leaves its
  // contacts with what does not move either as they were, which is what working them out again
  // would give. (Every fixture is a sensor, so Box2D itself never wakes a body.)
  if (r.body && placed == r.placed) {
    if (r.body->GetType() == b2_dynamicBody && r.body->IsAwake()) r.body->SetAwake(false);
    return;
  }
  r.placed = placed;
  // The volume's middle and the scale, worked out once for the height range and the footprint
  // (Collider::HeightRange gives the same).
  const glm::vec3 lossy = t.LossyScale();
  const glm::vec3 middle = t.TransformPoint(c.center);
  const bool standingCapsule = c.shape == Collider::Shape::Capsule && c.direction == Collider::Axis::Y;
  const float tall = (standingCapsule ? c.length : c.height) * std::abs(lossy.y);
  r.heightRange = {middle.y - tall / 2, middle.y + tall / 2};
  const glm::vec3 scale = glm::abs(lossy);
  Signature s;
  s.shape = static_cast<int>(c.shape);
  s.axis = static_cast<int>(c.direction);
  switch (c.shape) {
    case Collider::Shape::Box:
      s.a = std::max(kMinExtent, c.size.x * scale.x / 2);
      s.b = std::max(kMinExtent, c.size.y * scale.z / 2);
      break;
    case Collider::Shape::Circle:
      s.a = std::max(kMinExtent, c.radius * std::max(scale.x, scale.z));
      break;
    case Collider::Shape::Capsule:
      s.a = std::max(kMinExtent, c.radius * std::max(scale.x, scale.z));
      s.b = c.length * (c.direction == Collider::Axis::X ? scale.x : scale.z);
      break;
  }
  s.c = c.motion == Collider::Motion::Moving ? 1.0f : 0.0f;
  // Box2D works a body's turn out with the C library's sinf and cosf, which differ in the last bit
  // between libraries: the turn goes into the fixtures' corners, worked out with the game's own
  // sine and cosine, and the body itself always stands at angle 0 (exactly 0 and 1 everywhere).
  const bool round = c.shape == Collider::Shape::Circle ||
                     (c.shape == Collider::Shape::Capsule && (c.direction == Collider::Axis::Y || s.b / 2 <= s.a));
  if (!round) {
    const glm::vec3 right = t.Right();
    s.angle = PortableMath::Atan2(right.z, right.x);
  }
  // A fixed collider about to change wakes the moving ones round where it stood as well as round
  // where it comes to stand: their contacts with it are worked out again.
  // The wake goes round one box that holds both, which wakes no fewer: a moving collider woken
  // without need finds its contacts as they were.
  b2AABB around;
  bool wake = false;
  if (r.body && r.body->GetType() == b2_staticBody) wake = BoxOf(*r.body, around);
  // A volume that only changed its size or turn (a bundle spinning on its way to the wallet) keeps
  // its body and takes the new footprint into its fixtures: the same parts a new body would get,
  // without making one every step.
  bool reshaped = false;
  if (!r.body || !(s == r.signature)) {
    Shapes shapes;
    Footprint(c, s, shapes);
    const Signature& was = r.signature;
    if (r.body && was.shape == s.shape && was.axis == s.axis && was.c == s.c && Reshape(r, s, shapes))
      reshaped = true;
    else
      Rebuild(r, s, shapes);
  }

  const b2Vec2 pos = Floor(middle);
  const b2Transform& now = r.body->GetTransform();
  // SetTransform also brings the fixtures' boxes in the broad phase up to date with new parts.
  if (reshaped || now.p.x != pos.x || now.p.y != pos.y) r.body->SetTransform(pos, 0);
  if (r.body->GetType() == b2_dynamicBody) {
    r.body->SetAwake(true);
  } else {
    b2AABB box;
    if (BoxOf(*r.body, box)) {
      if (wake)
        around.Combine(box);
      else
        around = box;
      wake = true;
    }
  }
  if (wake) m_StaticBoxes.push_back(around);
}

bool PhysicsWorld::BoxOf(const b2Body& body, b2AABB& out) {
  bool any = false;
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    if (any)
      out.Combine(f->GetAABB(0));
    else
      out = f->GetAABB(0);
    any = true;
  }
  return any;
}

void PhysicsWorld::WakeAround(const b2AABB& around) {
  // Box2D works out a contact only while one of its bodies is awake: a fixed collider that came,
  // changed or moved wakes every moving one whose box may meet its own (a metre round it is more
  // than the margins Box2D pads its boxes with).
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  b2AABB box = around;
  box.lowerBound -= b2Vec2(1, 1);
  box.upperBound += b2Vec2(1, 1);
  m_World->QueryAABB(&waker, box);
}

void PhysicsWorld::Footprint(const Collider& c, const Signature& s, Shapes& out) {
  out.count = 0;
  float sinA, cosA;
  PortableMath::SinCos(s.angle, sinA, cosA);
  auto turned = [&](b2Vec2 v) { return b2Vec2(cosA * v.x - sinA * v.y, sinA * v.x + cosA * v.y); };
  auto addCircle = [&](b2Vec2 at, float radius) {
    Shapes::Part& part = out.parts[out.count++];
    part.round = true;
    part.circle.m_p = turned(at);
    part.circle.m_radius = radius;
  };
  auto addBox = [&](float hx, float hy) {
    Shapes::Part& part = out.parts[out.count++];
    part.round = false;
    // Box2D pads polygons with a thin skin; take it off so a box is the size it says.
    const float x = std::max(kMinExtent, hx - b2_polygonRadius), y = std::max(kMinExtent, hy - b2_polygonRadius);
    const b2Vec2 corners[4] = {turned({-x, -y}), turned({x, -y}), turned({x, y}), turned({-x, y})};
    part.box.Set(corners, 4);
  };
  switch (c.shape) {
    case Collider::Shape::Box: addBox(s.a, s.b); break;
    case Collider::Shape::Circle: addCircle({0, 0}, s.a); break;
    case Collider::Shape::Capsule: {
      const float half = std::max(0.0f, s.b / 2 - s.a);  // half the straight part
      if (c.direction == Collider::Axis::Y || half <= 0) {
        addCircle({0, 0}, s.a);
      } else if (c.direction == Collider::Axis::X) {
        addBox(half, s.a);
        addCircle({-half, 0}, s.a);
        addCircle({half, 0}, s.a);
      } else {
        addBox(s.a, half);
        addCircle({0, -half}, s.a);
        addCircle({0, half}, s.a);
      }
      break;
    }
  }
}

void PhysicsWorld::Rebuild(Record& r, const Signature& s, const Shapes& shapes) {
  if (r.body) m_World->DestroyBody(r.body);
  b2BodyDef def;
  def.type = s.c > 0 ? b2_dynamicBody : b2_staticBody;
  def.gravityScale = 0;
  def.fixedRotation = true;
  r.body = m_World->CreateBody(&def);
  r.signature = s;

  b2FixtureDef fd;
  fd.isSensor = true;
  fd.density = 1;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&r);
  for (int i = 0; i < shapes.count; ++i) {
    const Shapes::Part& part = shapes.parts[i];
    fd.shape = part.round ? static_cast<const b2Shape*>(&part.circle) : static_cast<const b2Shape*>(&part.box);
    r.body->CreateFixture(&fd);
  }
}

bool PhysicsWorld::Reshape(Record& r, const Signature& s, const Shapes& shapes) {
  // Box2D keeps a body's fixtures newest first: the last part made is the first in the list.
  b2Fixture* fixtures[Shapes::kMost];
  int n = 0;
  for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext()) {
    if (n == shapes.count) return false;
    fixtures[n++] = f;
  }
  if (n != shapes.count) return false;
  for (int i = 0; i < n; ++i) {
    const Shapes::Part& part = shapes.parts[n - 1 - i];
    const b2Shape::Type want = part.round ? b2Shape::e_circle : b2Shape::e_polygon;
    if (fixtures[i]->GetType() != want) return false;
  }
  for (int i = 0; i < n; ++i) {
    const Shapes::Part& part = shapes.parts[n - 1 - i];
    if (part.round)
      *static_cast<b2CircleShape*>(fixtures[i]->GetShape()) = part.circle;
    else
      *static_cast<b2PolygonShape*>(fixtures[i]->GetShape()) = part.box;
  }
  // What a body made anew from these parts would weigh and where its middle would be.
  if (r.body->GetType() == b2_dynamicBody) r.body->ResetMassData();
  r.signature = s;
  return true;
}

void PhysicsWorld::Gather(std::vector<PairKey>& out) const {
  out.clear();
  for (b2Contact* k = m_World->GetContactList(); k; k = k->GetNext()) {
    if (!k->IsTouching()) continue;
    const Record* ra = reinterpret_cast<const Record*>(k->GetFixtureA()->GetUserData().pointer);
    const Record* rb = reinterpret_cast<const Record*>(k->GetFixtureB()->GetUserData().pointer);
    if (ra == rb) continue;
    if (ra->serial > rb->serial) std::swap(ra, rb);
    if (!Live(ra) || !Live(rb) || (!ra->collider->isTrigger && !rb->collider->isTrigger)) continue;
    // Every live collider was placed in this step or stands as it was placed, its height range with it.
    const glm::vec2 ha = ra->heightRange, hb = rb->heightRange;
    if (ha.y < hb.x || hb.y < ha.x) continue;
    out.push_back({ra->serial, rb->serial, ra, rb});
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PhysicsWorld::Deliver(const PairKey& key, Kind kind) {
  for (int side = 0; side < 2; ++side) {
    const Record* selfRecord = side == 0 ? key.ra : key.rb;
    const Record* otherRecord = side == 0 ? key.rb : key.ra;
    Collider* self = Live(selfRecord);
    Collider* other = Live(otherRecord);
    if (!self || !other) return;
    // The components the object has now: one a callback adds hears from the next delivery on.
    // Within a step the list only grows (destroyed components keep their place until the frame
    // ends); most components on a zone or a walker have none of the three trigger hooks, and the
    // list of those that have one is kept from step to step.
    const std::vector<Component*>& hooked = HookedOf(*selfRecord, kind);
    bool first = true;
    for (size_t i = 0, count = hooked.size(); i < count; ++i) {
      Component* c = hooked[i];
      if (!HasHookOf(*c, kind) || c->IsBeingDestroyed() || !LiveComponent(*c)) continue;
      if (!first) {
        self = Live(selfRecord);
        other = Live(otherRecord);
        if (!self || !other) return;  // switched off by an earlier callback of this step
      }
      first = false;
      Engine::Guard([&] {
        switch (kind) {
          case Kind::Enter: ComponentHooks::TriggerEnter(*c, *other); break;
          case Kind::Stay: ComponentHooks::TriggerStay(*c, *other); break;
          case Kind::Exit: ComponentHooks::TriggerExit(*c, *other); break;
        }
      });
    }
  }
}

const std::vector<Component*>& PhysicsWorld::HookedOf(const Record& r, Kind kind) {
  Hooked& h = r.hooked[static_cast<int>(kind)];
  if (h.epoch != SceneObject::ComponentEpoch()) {
    h.list.clear();
    for (const auto& c : r.collider->Object().Components())
      if (HasHookOf(*c, kind)) h.list.push_back(c.get());
    h.epoch = SceneObject::ComponentEpoch();
  }
  return h.list;
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
  PairKey k{std::min(a.Serial(), b.Serial()), std::max(a.Serial(), b.Serial())};
  return std::binary_search(m_Contacts.begin(), m_Contacts.end(), k);
}

std::vector<Collider*> PhysicsWorld::Touching(const Collider& c) const {
  std::vector<Collider*> out;
  for (auto& k : m_Contacts) {
    if (k.a != c.Serial() && k.b != c.Serial()) continue;
    if (Collider* o = Live(k.a == c.Serial() ? k.b : k.a)) out.push_back(o);
  }
  return out;
}
