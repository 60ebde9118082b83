#pragma once
// The sun's shadow map, the parts that need no GPU: how large and how soft it is on this renderer,
// the box of the gym it covers, and which casters stand still (drawn into a kept map only when that
// set changes) and which move (drawn every frame over a copy of the kept map).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

// Auto takes a large map with soft edges and the moving figures in it on a hardware GPU, and on a
// software renderer, which rasterises and filters every texel on the CPU, a smaller one of the still
// casters alone (drawing the moving ones each frame costs it a third of the frame) that only the
// floors take; High and Low
// hold one of them and Off leaves the contact shadows alone ($PUMPED_SHADOWS=auto|high|low|off).
enum class ShadowSetting { Auto, High, Low, Off };

struct ShadowChoice {
  int size = 0;  // texels along a side; 0: no shadow map
  int taps = 0;  // filtered samples of the map per pixel (each one already blends 2 x 2 texels)
  // Whether moving casters go into the map each frame; without, the figures keep their contact
  // shadows alone and a moved machine casts again once it stands still.
  bool movingCasters = false;
  // Whether the machines and figures take the shadows too, or only the floors (most of the
  // picture, and a software renderer's every pixel costs its filtering on the CPU).
  bool onEverything = false;
  std::string reason;
  // The vignette at the edge of the picture: on a GPU; a software renderer pays a tenth of its
  // frame for it and goes without, whatever the setting.
  bool vignette = false;
};

ShadowChoice ChooseShadows(ShadowSetting setting, const std::string& glRenderer);
// The setting $PUMPED_SHADOWS asks for (Auto when unset); false, with the error, for a value it does
// not name.
bool ShadowSettingFromEnvironment(ShadowSetting& setting, std::string& error);

// The box, seen from the sun, that the map covers: what the camera sees of the floor and of
// everything standing on it up to kCasterHeight, with a margin. It keeps its box while the view stays
// inside it, so that a walk across the gym redraws the still casters now and then rather than every
// frame; texel-sized steps keep the edges of still shadows from crawling when it does move.
class ShadowFit {
 public:
  static constexpr float kCasterHeight = 3.0f;  // the tallest machine, with room to spare
  static constexpr float kFarthest = 45.0f;      // receivers beyond this distance from the camera go unshadowed

  // Fits the box to a camera (its view-projection) and the direction towards the sun; true when the
  // box moved (what the map holds is out of date).
  bool Update(const glm::mat4& cameraViewProj, glm::vec3 cameraPosition, glm::vec3 towardsSun, int mapSize);
  // World space to the map's clip space.
  const glm::mat4& LightViewProj() const { return m_LightViewProj; }
  // World space to map texture coordinates (xy) and the stored depth (z), all in 0..1.
  glm::mat4 TextureMatrix() const;
  // World units one texel spans.
  float TexelSize() const { return m_TexelSize; }
  // The box in the sun's view: min x, min y, max x, max y.
  glm::vec4 Box() const { return m_Box; }

 private:
  glm::vec3 m_TowardsSun{0};
  glm::mat4 m_LightView{1}, m_LightViewProj{1};
  glm::vec4 m_Box{0};
  float m_Near = 0, m_Far = 0, m_TexelSize = 0;
  bool m_Valid = false;
};

// Tells the still casters from the moving ones. A caster that has kept its mesh and placement for
// kStillFrames frames counts as still and goes into the kept map; one that moves, appears or goes is
// drawn each frame, and a still one that moves or goes marks the kept map out of date.
class ShadowCasters {
 public:
  static constexpr int kStillFrames = 60;

  void BeginFrame() { ++m_Frame; }
  // Whether this caster (`key` its renderer, the same from frame to frame) is still.
  bool Still(const void* key, const void* mesh, const glm::mat4& model);
  // Closes the frame: forgets the casters not seen in it; true when the set of still casters changed
  // since the last frame (the kept map must be drawn again).
  bool EndFrame();
  size_t StillCount() const { return m_StillCount; }

 private:
  struct Track {
    const void* mesh = nullptr;
    glm::mat4 model{1};
    int stillFor = 0;
    uint64_t seen = 0;
  };
  std::unordered_map<const void*, Track> m_Tracks;
  uint64_t m_Frame = 0;
  size_t m_StillCount = 0;
  bool m_Changed = true;
};
