/*
 * Turns local position, rotation and scale into world values through the chain of parents, and
 * world values given to the setters back into local ones. World matrix and rotation are cached in
 * each object: a read climbs to the root, takes the latest stamp on the way and rebuilds where
 * that differs from the stamp of the cache. The setters here store a local value through Assign
 * and do not visit the children, which notice at their next read.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/PortableMath.h"
#include "platform/core/SceneObject.h"

namespace {
const Transform* ParentOf(const Transform& t) {
  SceneObject* parent = t.Owner().Parent();
  return parent ? &parent->GetTransform() : nullptr;
}
}  // namespace

Transform::~Transform() {
  // The slot is emptied, not erased, so that the indices other transforms hold stay right; a walk
  // over the list must expect nulls.
  if (m_NotedAt >= 0) Noted()[static_cast<size_t>(m_NotedAt)] = nullptr;
}

void Transform::NoteWatchedTouch() {
  if (m_NotedAt >= 0) return;
  std::vector<Transform*>& noted = Noted();
  m_NotedAt = static_cast<int>(noted.size());
  noted.push_back(this);
}

glm::quat Transform::FromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat yaw = PortableMath::AngleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat pitch = PortableMath::AngleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat roll = PortableMath::AngleAxis(r.z, glm::vec3(0, 0, 1));
  // Applied to a vector, roll acts first, then pitch, then yaw; ToEuler relies on this order.
  return glm::normalize(yaw * pitch * roll);
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
  // Inverse of FromEuler (Y-X-Z order), angles in [0, 360).
  const glm::mat3 m = glm::mat3_cast(q);
  // Rounding can carry the entry just past 1, where Asin gives NaN.
  const float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = PortableMath::Asin(sinPitch);
  float yaw, roll;
  if (std::abs(sinPitch) < 0.9999f) {
    yaw = PortableMath::Atan2(m[2][0], m[2][2]);
    roll = PortableMath::Atan2(m[0][1], m[1][1]);
  } else {
    // Near straight up or down, yaw and roll turn about the same axis, so yaw takes both: pitch
    // 90, yaw 50, roll 20 reads back as 90, 30, 0.
    yaw = PortableMath::Atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    // A tiny negative angle such as -0.0001 has just become 359.9999; it reads as 0.
    if (deg >= 359.9995f) deg = 0;
    return deg;
  };
  return {wrap(glm::degrees(pitch)), wrap(glm::degrees(yaw)), wrap(glm::degrees(roll))};
}

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(m_LocalRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
  Assign(m_LocalRotation, FromEuler(d));
}

std::uint64_t Transform::WorldStamp() const {
  // Every change of a stamp or of a parent moves the clock (a new object takes its parent before
  // anyone can ask): the same clock, the same answer.
  if (m_WorldStampAt == s_Clock) return m_WorldStampMemo;
  const Transform* parent = ParentOf(*this);
  m_WorldStampMemo = parent ? std::max(m_Stamp, parent->WorldStamp()) : m_Stamp;
  m_WorldStampAt = s_Clock;
  return m_WorldStampMemo;
}

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::mat4_cast(m_LocalRotation);
  // Scaling the rotation's columns makes a point be scaled first, then rotated, then moved.
  m[0] *= m_LocalScale.x;
  m[1] *= m_LocalScale.y;
  m[2] *= m_LocalScale.z;
  m[3] = glm::vec4(m_LocalPosition, 1);
  return m;
}

const glm::mat4& Transform::WorldMatrix(std::uint64_t& stamp) const {
  const Transform* parent = ParentOf(*this);
  const glm::mat4* parentWorld = nullptr;
  stamp = m_Stamp;
  if (parent) {
    std::uint64_t above = 0;
    parentWorld = &parent->WorldMatrix(above);
    // With an own stamp of 4, a cache built at 4 and a parent now at 7, the result is 7 and the
    // matrix is rebuilt.
    stamp = std::max(stamp, above);
  }
  // Stamps only grow: the same latest stamp means nothing in the chain has changed.
  if (stamp != m_WorldAt) {
    m_World = parentWorld ? *parentWorld * LocalMatrix() : LocalMatrix();
    m_WorldAt = stamp;
  }
  return m_World;
}

const glm::quat& Transform::WorldRotation(std::uint64_t& stamp) const {
  const Transform* parent = ParentOf(*this);
  const glm::quat* parentRotation = nullptr;
  stamp = m_Stamp;
  if (parent) {
    std::uint64_t above = 0;
    parentRotation = &parent->WorldRotation(above);
    stamp = std::max(stamp, above);
  }
  // Kept apart from m_WorldAt, since reading the rotation does not refresh the matrix.
  if (stamp != m_RotationAt) {
    m_WorldRotation = parentRotation ? *parentRotation * m_LocalRotation : m_LocalRotation;
    m_RotationAt = stamp;
  }
  return m_WorldRotation;
}

glm::mat4 Transform::LocalToWorld() const {
  std::uint64_t stamp = 0;
  return WorldMatrix(stamp);
}

glm::vec3 Transform::Position() const {
  const Transform* parent = ParentOf(*this);
  return parent ? parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* parent = ParentOf(*this);
  Assign(m_LocalPosition, parent ? parent->InverseTransformPoint(world) : world);
}

glm::quat Transform::Rotation() const {
  std::uint64_t stamp = 0;
  return WorldRotation(stamp);
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* parent = ParentOf(*this);
  // World is parent times local, so the parent's inverse goes on the left.
  Assign(m_LocalRotation, glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world));
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(FromEuler(d)); }

glm::vec3 Transform::LossyScale() const {
  const Transform* parent = ParentOf(*this);
  // Multiplied axis by axis, ignoring rotation: under a parent scaled (2, 1, 1), a child turned 90
  // degrees about z still reads (2, 1, 1), though its y axis is the stretched one.
  return parent ? parent->LossyScale() * m_LocalScale : m_LocalScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1));
}

void Transform::LookAt(const glm::vec3& target) {
  glm::vec3 dir = target - Position();
  // Within a millionth of a unit there is no direction to normalise, so the rotation stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up(0, 1, 0);
  // An up vector parallel to the direction would leave the sideways axis without length.
  if (std::abs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
  // quatLookAtLH looks down +z, which is our forward axis.
  SetRotation(glm::quatLookAtLH(dir, up));
}
