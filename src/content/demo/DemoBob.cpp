/*
 * Moves the object from the local place it had at OnStart along a sine of the summed frame time,
 * turns it, and refills a bar from empty after every fillSeconds.
 */
#include "content/demo/DemoBob.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

void DemoBob::OnStart() { m_Base = GetTransform().LocalPosition(); }

void DemoBob::OnFrame() {
  m_Time += Time::DeltaTime();
  Transform& t = GetTransform();
  if (height != 0) t.SetLocalPosition(m_Base + glm::vec3(0, std::sin(m_Time * 6.2831853f / period) * height, 0));
  if (spin != 0) t.SetLocalEulerAngles(t.LocalEulerAngles() + glm::vec3(0, spin * Time::DeltaTime(), 0));
  if (fill) fill->SetFill(std::fmod(m_Time / fillSeconds, 1.0f));
}
