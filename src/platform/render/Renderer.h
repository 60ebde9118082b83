#pragma once
// Renderer: submits a DrawQueue to OpenGL 3.3 — flat-shaded lit meshes (one sun with its shadow map,
// a sky and ground ambient light, a light distance haze and a gentle vignette), soft contact shadows
// on the floor and particle sprites. It needs a current GL context; headless runs never create one.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawQueue.h"
#include "platform/render/MeshIndexer.h"
#include "platform/render/ShadowMap.h"

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders; false with the reason when the driver refuses. The sun's shadow map is
  // sized for the GL renderer under $PUMPED_SHADOWS (a wrong value is named in `warning`).
  bool Init(std::string& error, std::string* warning = nullptr);
  // What the sun's shadows are on this renderer, in a few words.
  const std::string& ShadowsText() const { return m_Shadows.reason; }
  void Render(const DrawQueue& queue, glm::ivec2 framebuffer);
  // A frame with no scene in it: the framebuffer cleared to black, for what covers the whole screen.
  void RenderNothing(glm::ivec2 framebuffer);
  int DrawCalls() const { return m_DrawCalls; }
  // Milliseconds the last frame spent inside the driver's mesh draw calls.
  double DrawCallMs() const { return m_DrawCallMs; }
  // The GL renderer's name as the driver reports it (e.g. "llvmpipe ...").
  static std::string GpuName();
  // Waits until the GPU has drawn everything submitted (timed runs keep one frame's work out of
  // the next frame's figures).
  static void Finish();

 // Per drawn object, streamed once a frame; attributes 5 to 10 of every mesh's vertex array. The
  // placement is affine, so its last row (0, 0, 0, 1) stays out of the buffer.
  struct Instance {
    glm::vec4 rows[3];
    glm::vec4 color;
    glm::vec4 uvTransform;
    float blend;
  };

 private:
  struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0;
    unsigned vao = 0, vbo = 0, ebo = 0;
    std::vector<IndexedMesh::Chunk> chunks;  // one draw call each
  };
  struct GpuTexture {
    std::weak_ptr<Texture> owner;
    uint64_t version = 0;
    unsigned id = 0;
  };
  const GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh);
  unsigned Upload(const std::shared_ptr<Texture>& texture);
  void PrepareMeshes(const DrawQueue& q);
  void PrepareShadows(const DrawQueue& q);
  void DrawShadowMap(const DrawQueue& q);
  void DrawCasters(const DrawQueue& q, const std::vector<uint32_t>& casters, size_t firstInstance);
  bool InitShadowMap(std::string& error);
  void DrawMeshes(const DrawQueue& q, glm::ivec2 framebuffer);
  void DrawShadows(const DrawQueue& q);
  void DrawParticles(const DrawQueue& q);
  void DrawSilhouettes(const DrawQueue& q);
  void Sweep();
  void TimedDraw(int vertexCount);
  void TimedDraw(const IndexedMesh::Chunk& chunk, int instances);
  void PointInstances(size_t firstInstance);
  void PointVertices(size_t baseVertex);
  void DrawChunks(const GpuMesh& g, int instances);
  void Stream(size_t& capacity, const void* data, size_t bytes);

  unsigned m_MeshProgram = 0, m_TexturedProgram = 0, m_ShadowProgram = 0, m_ParticleProgram = 0;
  unsigned m_SilhouetteProgram = 0, m_DepthProgram = 0;
  // The programs and their sources; Init compiles those marked for the first frame.
  static constexpr bool kFirstFrame = true, kWhenFirstDrawn = false;
  struct ProgramSlot {
    unsigned* program;
    std::string vertex, fragment;
    bool firstFrame;
    bool failed = false;
  };
  std::vector<ProgramSlot> m_Programs;
  // Whether the program is ready to draw with, compiling it now if it waited for its first use.
  bool Compiled(unsigned& program);
  // The sun's shadow map: the still casters drawn into a kept map when they or the fitted box
  // change, and each frame a copy of it with the moving casters over it, which the meshes read.
  ShadowChoice m_Shadows;
  ShadowFit m_ShadowFit;
  ShadowCasters m_Casters;
  unsigned m_StillDepth = 0, m_StillFbo = 0, m_ShadowTexture = 0, m_ShadowFbo = 0;
  bool m_StillDirty = true;    // the kept map is out of date
  bool m_MovingDrawn = false;  // the read map holds moving casters drawn last frame
  std::vector<uint32_t> m_StillCasters, m_MovingCasters;  // queue items, grouped by mesh
  size_t m_StillFirst = 0, m_MovingFirst = 0;             // their first instances this frame
  // The colour of a hidden character: the owner's blue, half clear.
  static constexpr glm::vec4 kSilhouetteColor{0.2f, 0.42f, 1.0f, 0.55f};
  bool m_Marking = false;     // the stencil marks what is drawn now
  size_t m_OpaqueCount = 0;   // the opaque part of this frame's order
  unsigned m_ShadowVao = 0, m_ShadowVbo = 0;
  unsigned m_ParticleVao = 0, m_ParticleVbo = 0;
  unsigned m_WhiteTexture = 0;
  static constexpr unsigned kInstanceFirst = 5, kInstanceLast = 10;
  unsigned m_InstanceVbo = 0;
  size_t m_InstanceCapacity = 0, m_ShadowCapacity = 0, m_ParticleCapacity = 0;
  // Kept from frame to frame so that drawing allocates nothing once the scene has settled.
  std::vector<uint32_t> m_Order;
  std::vector<Instance> m_Instances;
  struct ShadowVertex {
    glm::vec3 position;
    glm::vec2 local;
    glm::vec2 shape;
  };
  std::vector<ShadowVertex> m_ShadowVertices;
  std::unordered_map<const Mesh*, GpuMesh> m_Meshes;
  std::unordered_map<const Texture*, GpuTexture> m_Textures;
  int m_DrawCalls = 0;
  double m_DrawCallMs = 0;
  int m_Frame = 0;
  bool m_Ready = false;
};
