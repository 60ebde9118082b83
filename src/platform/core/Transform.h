#pragma once
// Transform: where a scene object sits, relative to its parent. World values are composed on demand
// and kept until this transform or one of its parents changes (by the stamps below), so reading
// where a deep part stands does not multiply out its whole chain every time.
#include <cstdint>
#include <cstring>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : m_Owner(&owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // A setter that leaves the value as it was, bit for bit (a part held still every frame), leaves
  // the stamp too: nothing that moves the object has happened.
  glm::vec3 LocalPosition() const { return m_LocalPosition; }
  void SetLocalPosition(const glm::vec3& p) { Assign(m_LocalPosition, p); }
  glm::quat LocalRotation() const { return m_LocalRotation; }
  void SetLocalRotation(const glm::quat& q) { Assign(m_LocalRotation, glm::normalize(q)); }
  glm::vec3 LocalScale() const { return m_LocalScale; }
  void SetLocalScale(const glm::vec3& s) { Assign(m_LocalScale, s); }
  // Euler angles in degrees (x pitch, y yaw, z roll), applied as yaw * pitch * roll.
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  // Turns the object so that its forward axis points at the target, keeping the world up.
  void LookAt(const glm::vec3& target);

  SceneObject& Owner() const { return *m_Owner; }

  // When this transform or its place in the tree last changed, on one clock shared by all
  // transforms; WorldStamp() is the latest of it and its parents', so a reader that remembers it
  // knows whether anything that moves the object in the world has happened since.
  std::uint64_t Stamp() const { return m_Stamp; }
  std::uint64_t WorldStamp() const;
  void Touch() {
    m_Stamp = ++s_Clock;
    if (m_Watched) NoteWatchedTouch();
  }

  // A reader that keeps what it worked out from where an object stands (the physics world keeps
  // the footprints of zones that never move) watches the transforms of the object's chain; each
  // later touch of a watched transform is noted once, until the notes are taken. A transform stays
  // watched for good: a note too many only has the reader look again.
  void Watch() const { m_Watched = true; }
  // The watched transforms touched since the last call (each once), for f; the notes are then
  // cleared. A noted transform that was destroyed meanwhile is left out.
  template <class F>
  static void TakeWatchedTouches(F&& f) {
    std::vector<Transform*>& noted = Noted();
    for (size_t i = 0; i < noted.size(); ++i) {
      Transform* t = noted[i];
      if (!t) continue;
      t->m_NotedAt = -1;
      f(*t);
    }
    noted.clear();
  }

  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

 private:
  SceneObject* m_Owner;
  glm::vec3 m_LocalPosition{0};
  glm::quat m_LocalRotation{1, 0, 0, 0};
  glm::vec3 m_LocalScale{1};
  std::uint64_t m_Stamp = ++s_Clock;
  static inline std::uint64_t s_Clock = 0;
  mutable bool m_Watched = false;
  int m_NotedAt = -1;  // the place in Noted() while noted
  void NoteWatchedTouch();
  // Kept for the life of the process: objects may still be destroyed as it ends.
  static std::vector<Transform*>& Noted() {
    static auto* noted = new std::vector<Transform*>;
    return *noted;
  }
  template <class V>
  void Assign(V& field, const V& value) {
    if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
    field = value;
    Touch();
  }
  // The world matrix and rotation as last composed, with the world stamp they were composed at.
  const glm::mat4& WorldMatrix(std::uint64_t& stamp) const;
  const glm::quat& WorldRotation(std::uint64_t& stamp) const;
  // WorldStamp as last worked out, and the clock it was worked out at: until any transform
  // changes (the clock moves), it holds, so colliders under one machine walk its chain once.
  mutable std::uint64_t m_WorldStampMemo = 0, m_WorldStampAt = 0;
  mutable glm::mat4 m_World{1};
  mutable glm::quat m_WorldRotation{1, 0, 0, 0};
  mutable std::uint64_t m_WorldAt = 0, m_RotationAt = 0;
};
