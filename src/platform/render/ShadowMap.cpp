#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/AntiAliasing.h"

ShadowChoice ChooseShadows(ShadowSetting setting, const std::string& glRenderer) {
  // A software renderer filters each tap on the CPU for every pixel of the floor: one tap of a
  // smaller map there, drawn only when the still casters change and read by the floors alone; four
  // taps of a larger one on a GPU, for a wider, smoother edge, with the figures drawn into it every
  // frame and everything taking its shadows.
  const ShadowChoice high{2048, 4, true, true, "2048 texels, 4 taps"};
  const ShadowChoice low{1024, 1, false, false, "1024 texels, 1 tap, still casters onto the floors only"};
  auto with = [](ShadowChoice c, const char* why) {
    c.reason += std::string(" (") + why + ")";
    return c;
  };
  const bool software = IsSoftwareRenderer(glRenderer);
  ShadowChoice c;
  switch (setting) {
    case ShadowSetting::High: c = with(high, "the setting asks for it"); break;
    case ShadowSetting::Low: c = with(low, "the setting asks for it"); break;
    case ShadowSetting::Off: c = {0, 0, false, false, "off (the setting asks for it)"}; break;
    case ShadowSetting::Auto: c = software ? with(low, "software renderer") : with(high, "hardware GPU"); break;
  }
  c.vignette = !software;
  if (software) c.reason += "; no vignette (software renderer)";
  return c;
}

bool ShadowSettingFromEnvironment(ShadowSetting& setting, std::string& error) {
  setting = ShadowSetting::Auto;
  const char* v = std::getenv("PUMPED_SHADOWS");
  if (!v || !*v) return true;
  const std::string value = v;
  static const struct {
    const char* name;
    ShadowSetting setting;
  } kNames[] = {{"auto", ShadowSetting::Auto}, {"high", ShadowSetting::High}, {"on", ShadowSetting::High},
                {"low", ShadowSetting::Low},   {"off", ShadowSetting::Off}};
  for (const auto& n : kNames)
    if (value == n.name) {
      setting = n.setting;
      return true;
    }
  error = "PUMPED_SHADOWS is \"" + value + "\"; it takes auto, high, low or off";
  return false;
}

namespace {
glm::vec3 Unproject(const glm::mat4& inverse, float x, float y, float z) {
  const glm::vec4 p = inverse * glm::vec4(x, y, z, 1);
  return glm::vec3(p) / p.w;
}
}  // namespace

bool ShadowFit::Update(const glm::mat4& cameraViewProj, glm::vec3 cameraPosition, glm::vec3 towardsSun, int mapSize) {
  const glm::vec3 sun = glm::normalize(towardsSun);
  if (!m_Valid || sun != m_TowardsSun) {
    m_TowardsSun = sun;
    const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    m_LightView = glm::lookAtRH(glm::vec3(0), -sun, up);
    m_Valid = false;
  }

  // What the camera sees of the slab from the floor up to the tallest caster: each corner ray of
  // the view meets its floor and its top, or stops at the farthest distance that is shadowed.
  const glm::mat4 inverse = glm::inverse(cameraViewProj);
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f}) {
      const glm::vec3 from = Unproject(inverse, x, y, -1), to = Unproject(inverse, x, y, 1);
      const glm::vec3 ray = to - from;
      const float length = glm::length(ray);
      if (length <= 0) continue;
      const float farthest = std::max(0.0f, kFarthest - glm::length(from - cameraPosition)) / length;
      for (float h : {0.0f, kCasterHeight}) {
        float t = farthest;
        if (ray.y < 0) t = std::clamp((h - from.y) / ray.y, 0.0f, farthest);
        glm::vec3 p = from + ray * t;
        p.y = h;
        const glm::vec3 l = glm::vec3(m_LightView * glm::vec4(p, 1));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
      }
    }
  if (lo.x > hi.x) return false;
  // Casters between what is seen and the sun stand at most the slab's height above it.
  hi.z += kCasterHeight / std::max(sun.y, 0.2f) + 1.0f;
  lo.z -= 1.0f;

  const float width = hi.x - lo.x, height = hi.y - lo.y;
  const bool inside = m_Valid && lo.x >= m_Box.x && lo.y >= m_Box.y && hi.x <= m_Box.z && hi.y <= m_Box.w &&
                      -hi.z >= m_Near && -lo.z <= m_Far;
  const float kept = m_Box.z - m_Box.x;
  // A view that has shrunk well inside the box (the camera came down close) takes a tighter one.
  if (inside && std::max(width, height) > 0.55f * kept) return false;

  const float margin = 0.15f * std::max(width, height) + 1.0f;
  const float side = std::ceil((std::max(width, height) + 2 * margin) / 4.0f) * 4.0f;
  m_TexelSize = side / float(std::max(mapSize, 1));
  auto snap = [&](float v) { return std::round(v / m_TexelSize) * m_TexelSize; };
  const glm::vec2 centre(snap((lo.x + hi.x) * 0.5f), snap((lo.y + hi.y) * 0.5f));
  m_Box = {centre.x - side * 0.5f, centre.y - side * 0.5f, centre.x + side * 0.5f, centre.y + side * 0.5f};
  m_Near = std::floor(-hi.z - 2.0f);
  m_Far = std::ceil(-lo.z + 2.0f);
  m_LightViewProj = glm::orthoRH_NO(m_Box.x, m_Box.z, m_Box.y, m_Box.w, m_Near, m_Far) * m_LightView;
  m_Valid = true;
  return true;
}

glm::mat4 ShadowFit::TextureMatrix() const {
  const glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
  return bias * m_LightViewProj;
}

bool ShadowCasters::Still(const void* key, const void* mesh, const glm::mat4& model) {
  auto [it, fresh] = m_Tracks.try_emplace(key);
  Track& t = it->second;
  t.seen = m_Frame;
  if (fresh) {
    t.mesh = mesh;
    t.model = model;
    return false;
  }
  const bool wasStill = t.stillFor >= kStillFrames;
  if (t.mesh != mesh || t.model != model) {
    if (wasStill) m_Changed = true;
    t.mesh = mesh;
    t.model = model;
    t.stillFor = 0;
  } else if (!wasStill && ++t.stillFor == kStillFrames) {
    m_Changed = true;
  }
  return t.stillFor >= kStillFrames;
}

bool ShadowCasters::EndFrame() {
  m_StillCount = 0;
  for (auto it = m_Tracks.begin(); it != m_Tracks.end();) {
    const bool still = it->second.stillFor >= kStillFrames;
    if (it->second.seen != m_Frame) {
      if (still) m_Changed = true;
      it = m_Tracks.erase(it);
      continue;
    }
    m_StillCount += still ? 1 : 0;
    ++it;
  }
  const bool changed = m_Changed;
  m_Changed = false;
  return changed;
}
