#include "platform/render/Renderer.h"

#include "platform/render/GlApi.h"

#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/MipChain.h"

namespace {
// One instance per drawn object: its placement, colour, texture transform and blend weight come in
// as attributes, so that every copy of a mesh (machines, coins, customers) goes out in one draw call.
// Two forms of one mesh shader. Most meshes are coloured from a palette: every corner of a face
// reads the same cell, so the face's colour is read once, at its last corner, and the pixels only
// blend it into the haze. Smooth textures (the floor tiles) are read for every pixel.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aBlendPos;
layout(location = 4) in vec3 aBlendNormal;
layout(location = 5) in vec4 iRow0;
layout(location = 6) in vec4 iRow1;
layout(location = 7) in vec4 iRow2;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUvTransform;
layout(location = 10) in float iBlend;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPos;
uniform float uHazeStart;
uniform float uHazeEnd;
uniform int uUnlit;
// Flat: each triangle takes the normal of its last corner, so meshes can share their corners. The
// sun and the sky light a flat face evenly, so the face's colour times its light, and its rim, are
// worked out once per face here. A software GPU sets up every output of every triangle on the CPU,
// so the outputs are packed into as few as can carry them. With the sun's shadow map the face's
// sunlight goes out on its own, for the pixels to take as much of it as the map lets through.
#if SHADOW_TAPS > 0
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
out vec3 vShadowPos;
flat out vec3 vSunLit;
#endif
#ifdef PER_PIXEL_TEXTURE
flat out vec4 vLitRim;  // colour times the sky's light, rim
out vec4 vUvHazeAlpha;  // texture coordinate, haze, alpha
#else
uniform sampler2D uTexture;
flat out vec4 vFace;  // the face lit by the sky, alpha
out float vHaze;
#endif
void main() {
  // The placement comes as the three rows of an affine matrix.
  mat4 model = transpose(mat4(iRow0, iRow1, iRow2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec3 p = aPos + aBlendPos * iBlend;
  vec3 n = aNormal + aBlendNormal * iBlend;
  vec4 w = model * vec4(p, 1.0);
  // The cofactor matrix turns normals as the inverse transpose does, up to a length.
  mat3 m = mat3(model);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 wn = cof * n;
  float len = length(wn);
  wn = len > 0.0 ? wn / len : vec3(0.0, 1.0, 0.0);
  // The sky lights what faces up, the floor bounces a warmer light onto what faces down.
  vec3 ambient = uUnlit != 0 ? vec3(1.0) : mix(uGround, uSky, wn.y * 0.5 + 0.5);
  vec3 sun = uUnlit != 0 ? vec3(0.0) : uSunColor * max(dot(wn, uSunDir), 0.0);
#if SHADOW_TAPS == 0
  ambient += sun;
#endif
  // A soft rim keeps the dark sides of low-poly shapes from going muddy; it is faint, so a face
  // takes it as seen from its last corner.
  float f = 1.0 - max(dot(wn, normalize(uCameraPos - w.xyz)), 0.0);
  float rim = uUnlit != 0 ? 0.0 : f * f * f * 0.12;
  float haze = clamp((length(w.xyz - uCameraPos) - uHazeStart) / max(uHazeEnd - uHazeStart, 0.001), 0.0, 1.0) * 0.55;
  vec2 uv = aUv * iUvTransform.xy + iUvTransform.zw;
#ifdef PER_PIXEL_TEXTURE
  vLitRim = vec4(iColor.rgb * ambient, rim);
  vUvHazeAlpha = vec4(uv, haze, iColor.a);
#if SHADOW_TAPS > 0
  vSunLit = iColor.rgb * sun;
#endif
#else
  vec4 base = textureLod(uTexture, uv, 0.0) * iColor;
  vFace = vec4(base.rgb * ambient + rim, base.a);
  vHaze = haze;
#if SHADOW_TAPS > 0
  vSunLit = base.rgb * sun;
#endif
#endif
#if SHADOW_TAPS > 0
  // Looked up a little off the surface, along its normal, so that a face does not shadow itself.
  vShadowPos = (uShadowMatrix * vec4(w.xyz + wn * uNormalOffset, 1.0)).xyz;
#endif
  gl_Position = uViewProj * w;
})";

const char* kMeshFragment = R"(
uniform vec3 uHaze;
uniform vec3 uVignette;  // 1 / width, 1 / height, how much the corners darken
out vec4 fragColor;
#if SHADOW_TAPS > 0
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTap;     // a tap's step across the map
uniform float uShadowLight;  // the share of the sun a shadow still lets through
in vec3 vShadowPos;
flat in vec3 vSunLit;
// How much of the sun reaches this pixel. Every tap of the map already blends the depth tests of
// its 2 x 2 nearest texels; a few taps on a turned square widen the soft edge. The map's outer
// texels are kept clear, so that what lies beyond the map (read at its edge) is in the sun.
float SunSeen() {
  vec3 p = vec3(vShadowPos.xy, min(vShadowPos.z, 1.0));
#if SHADOW_TAPS >= 4
  vec2 t = uShadowTap;
  float s = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-t.x, -0.4 * t.y), p.z)) +
                    texture(uShadowMap, vec3(p.xy + vec2(0.4 * t.x, -t.y), p.z)) +
                    texture(uShadowMap, vec3(p.xy + vec2(t.x, 0.4 * t.y), p.z)) +
                    texture(uShadowMap, vec3(p.xy + vec2(-0.4 * t.x, t.y), p.z)));
#else
  float s = texture(uShadowMap, p);
#endif
  return mix(uShadowLight, 1.0, s);
}
#endif
// A gentle darkening towards the corners of the screen draws the eye to the middle: nothing in the
// middle, a quarter of it at the middle of an edge, all of it in a corner. A software renderer goes
// without: there it is a tenth of the frame's work.
float Vignette() {
#ifdef VIGNETTE
  vec2 q = gl_FragCoord.xy * uVignette.xy - 0.5;
  float d = dot(q, q);
  return 1.0 - uVignette.z * 4.0 * d * d;
#else
  return 1.0;
#endif
}
#ifdef PER_PIXEL_TEXTURE
flat in vec4 vLitRim;
in vec4 vUvHazeAlpha;
uniform sampler2D uTexture;
void main() {
  vec4 base = texture(uTexture, vUvHazeAlpha.xy);
  vec3 light = vLitRim.rgb;
#if SHADOW_TAPS > 0
  if (any(greaterThan(vSunLit, vec3(0.0)))) light += vSunLit * SunSeen();
#endif
  fragColor = vec4(mix(base.rgb * light + vLitRim.a, uHaze, vUvHazeAlpha.z) * Vignette(), base.a * vUvHazeAlpha.w);
}
#else
flat in vec4 vFace;
in float vHaze;
void main() {
  vec3 c = vFace.rgb;
#if SHADOW_TAPS > 0
  if (any(greaterThan(vSunLit, vec3(0.0)))) c += vSunLit * SunSeen();
#endif
  fragColor = vec4(mix(c, uHaze, vHaze) * Vignette(), vFace.a);
}
#endif
)";

// The player's character where something stands in front of it: one flat, half-clear colour, drawn
// only where the depth test says it is hidden.
const char* kSilhouetteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec3 aBlendPos;
layout(location = 5) in vec4 iRow0;
layout(location = 6) in vec4 iRow1;
layout(location = 7) in vec4 iRow2;
layout(location = 10) in float iBlend;
uniform mat4 uViewProj;
void main() {
  mat4 model = transpose(mat4(iRow0, iRow1, iRow2, vec4(0.0, 0.0, 0.0, 1.0)));
  gl_Position = uViewProj * model * vec4(aPos + aBlendPos * iBlend, 1.0);
})";

const char* kSilhouetteFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; })";

// The sun's shadow map: the depth of the casters alone, as the sun sees them. The corners are placed
// as the silhouette's are.
const char* kDepthFragment = R"(#version 330 core
void main() {})";

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aShape;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec2 vShape;
void main() {
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// The exponent bends the outline: p = 2 gives a circle, p = 8 nearly a square. At local (0.8, 0.8)
// the circle has r = 1.13 and is fully clear, while the square has r = 0.87 and still shows about
// a tenth of the strength.
const char* kShadowFragment = R"(#version 330 core
in vec2 vLocal;
in vec2 vShape;  // strength, squareness
out vec4 fragColor;
void main() {
  float p = mix(2.0, 8.0, vShape.y);
  float r = pow(pow(abs(vLocal.x), p) + pow(abs(vLocal.y), p), 1.0 / p);
  float a = (1.0 - smoothstep(0.35, 1.0, r)) * vShape.x;
  fragColor = vec4(0.12, 0.1, 0.2, a);
})";

// Corners arrive in world space, so only the view-projection is applied here.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSquare;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vSquare;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSquare = aSquare;
  gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// A round particle is solid out to r = 0.55, half faded at 0.775 and gone at 1; a square one fills
// its quad. Nearly clear pixels are discarded before they reach blending.
const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vSquare;
out vec4 fragColor;
void main() {
  float r = length(vUv);
  float a = vSquare > 0.5 ? 1.0 : 1.0 - smoothstep(0.55, 1.0, r);
  if (a <= 0.01) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
})";

bool Compile(GLenum type, const char* desktopSource, GLuint& shader, std::string& error) {
  const std::string portable = GlApi::Portable(desktopSource);
  const char* source = portable.c_str();
  shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = std::string("shader compile failed: ") + log;
  return false;
}

// Returns 0 on failure with the reason in `error`; GL never gives a program the name 0, so callers
// can test for it.
GLuint Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = 0, f = 0;
  if (!Compile(GL_VERTEX_SHADER, vs, v, error) || !Compile(GL_FRAGMENT_SHADER, fs, f, error)) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Shaders deleted while attached are only marked; GL frees them together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  char log[1024] = {};
  glGetProgramInfoLog(p, sizeof log, nullptr, log);
  error = std::string("shader link failed: ") + log;
  glDeleteProgram(p);
  return 0;
}

// Gives -1 for a uniform the program does not use. The glUniform calls ignore -1, so one list of
// uniforms can be sent to differing programs.
GLint Loc(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// Writes into the bound vertex array and ties the attribute to the buffer bound to GL_ARRAY_BUFFER
// at this moment, so both must be bound before the call.
void Attribute(GLuint index, int size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}
}  // namespace

Renderer::~Renderer() {
  if (!m_Ready) return;
  for (auto& [_, m] : m_Meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [_, t] : m_Textures) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &m_WhiteTexture);
  glDeleteVertexArrays(1, &m_ShadowVao);
  glDeleteBuffers(1, &m_ShadowVbo);
  glDeleteVertexArrays(1, &m_ParticleVao);
  glDeleteBuffers(1, &m_ParticleVbo);
  glDeleteBuffers(1, &m_InstanceVbo);
  glDeleteProgram(m_MeshProgram);
  glDeleteProgram(m_TexturedProgram);
  glDeleteProgram(m_ShadowProgram);
  glDeleteProgram(m_ParticleProgram);
  glDeleteProgram(m_SilhouetteProgram);
  if (m_DepthProgram) glDeleteProgram(m_DepthProgram);
  if (m_ShadowFbo) glDeleteFramebuffers(1, &m_ShadowFbo);
  if (m_StillFbo) glDeleteFramebuffers(1, &m_StillFbo);
  if (m_ShadowTexture) glDeleteTextures(1, &m_ShadowTexture);
  if (m_StillDepth) glDeleteRenderbuffers(1, &m_StillDepth);
}

bool Renderer::Init(std::string& error, std::string* warning) {
  ShadowSetting shadowSetting = ShadowSetting::Auto;
  std::string settingError;
  if (!ShadowSettingFromEnvironment(shadowSetting, settingError) && warning) *warning = settingError;
  m_Shadows = ChooseShadows(shadowSetting, GpuName());
  // A driver that cannot draw into a depth map keeps the contact shadows; the log line says why.
  if (std::string mapError; m_Shadows.size > 0 && !InitShadowMap(mapError))
    m_Shadows = {0, 0, false, false, "off (" + mapError + ")", m_Shadows.vignette};
  const std::string desktop = std::string("#version 330 core\n") + (m_Shadows.vignette ? "#define VIGNETTE 1\n" : "") +
                              "#define SHADOW_TAPS ";
  const std::string version = desktop + std::to_string(m_Shadows.onEverything ? m_Shadows.taps : 0) + "\n";
  const std::string perPixel = desktop + std::to_string(m_Shadows.taps) + "\n#define PER_PIXEL_TEXTURE 1\n";
  // Every program of the renderer, marked with whether the game's first frame draws it. A software
  // GPU compiles on the main thread, a millisecond or more a program: the start compiles only the
  // marked ones, and each of the others is compiled by the first frame that draws with it.
  m_Programs = {
      {&m_MeshProgram, version + kMeshVertex, version + kMeshFragment, kFirstFrame},
      {&m_TexturedProgram, perPixel + kMeshVertex, perPixel + kMeshFragment, kFirstFrame},
      {&m_ShadowProgram, kShadowVertex, kShadowFragment, kFirstFrame},
      {&m_SilhouetteProgram, kSilhouetteVertex, kSilhouetteFragment, kWhenFirstDrawn},
      {&m_ParticleProgram, kParticleVertex, kParticleFragment, kWhenFirstDrawn},
  };
  // The sun's depth map is drawn before anything else in the first frame.
  if (m_Shadows.size > 0) m_Programs.push_back({&m_DepthProgram, kSilhouetteVertex, kDepthFragment, kFirstFrame});
  for (ProgramSlot& p : m_Programs)
    if (p.firstFrame && !(*p.program = Link(p.vertex.c_str(), p.fragment.c_str(), error))) return false;

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &m_WhiteTexture);
  glBindTexture(GL_TEXTURE_2D, m_WhiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenVertexArrays(1, &m_ShadowVao);
  glGenBuffers(1, &m_ShadowVbo);
  glBindVertexArray(m_ShadowVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_ShadowVbo);
  Attribute(0, 3, sizeof(ShadowVertex), offsetof(ShadowVertex, position));
  Attribute(1, 2, sizeof(ShadowVertex), offsetof(ShadowVertex, local));
  Attribute(2, 2, sizeof(ShadowVertex), offsetof(ShadowVertex, shape));

  glGenBuffers(1, &m_InstanceVbo);

  glGenVertexArrays(1, &m_ParticleVao);
  glGenBuffers(1, &m_ParticleVbo);
  glBindVertexArray(m_ParticleVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_ParticleVbo);
  Attribute(0, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, position));
  Attribute(1, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, uv));
  Attribute(2, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
  Attribute(3, 1, sizeof(ParticleVertex), offsetof(ParticleVertex, square));
  glBindVertexArray(0);
  m_Ready = true;
  return true;
}

bool Renderer::InitShadowMap(std::string& error) {
  const GLsizei size = m_Shadows.size;
  const GLenum none = GL_NONE;
  bool complete = true;
  if (m_Shadows.movingCasters) {
    // The kept map of the still casters only ever gets copied, so a render buffer holds it.
    glGenRenderbuffers(1, &m_StillDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_StillDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &m_StillFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_StillFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_StillDepth);
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // The map the meshes read compares a depth with what it holds; linear filtering blends the four
  // nearest comparisons (on OpenGL ES 3.0 and WebGL 2 as on the desktop).
  glGenTextures(1, &m_ShadowTexture);
  glBindTexture(GL_TEXTURE_2D, m_ShadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &m_ShadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_ShadowTexture, 0);
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (complete) return true;
  error = "the driver cannot draw into a depth map";
  glDeleteFramebuffers(1, &m_ShadowFbo);
  if (m_StillFbo) glDeleteFramebuffers(1, &m_StillFbo);
  glDeleteTextures(1, &m_ShadowTexture);
  if (m_StillDepth) glDeleteRenderbuffers(1, &m_StillDepth);
  m_ShadowFbo = m_StillFbo = m_ShadowTexture = m_StillDepth = 0;
  return false;
}

const Renderer::GpuMesh& Renderer::Upload(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = m_Meshes[mesh.get()];
  // A different mesh at a recycled address reads as expired through the weak handle.
  if (g.vao && g.version == mesh->Version() && g.owner.lock() == mesh) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    for (GLuint a = 0; a <= 4; ++a) glEnableVertexAttribArray(a);
    PointVertices(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceVbo);
    for (GLuint i = kInstanceFirst; i <= kInstanceLast; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribDivisor(i, 1);
    }
    PointInstances(0);
  }
  // Without a blend shape the shader reads the blend offsets as zero from the disabled attributes
  // rather than fetching them for every vertex: a software GPU fetches on the CPU.
  glBindVertexArray(g.vao);
  for (GLuint blendAttribute : {3u, 4u}) {
    if (mesh->hasBlendShape)
      glEnableVertexAttribArray(blendAttribute);
    else
      glDisableVertexAttribArray(blendAttribute);
  }
  glBindVertexArray(0);
  const IndexedMesh indexed = IndexForFlatShading(*mesh);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(indexed.vertices.size() * sizeof(MeshVertex)),
               indexed.vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexed.indices.size() * sizeof(uint16_t)),
               indexed.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.chunks = indexed.chunks;
  g.owner = mesh;
  g.version = mesh->Version();
  return g;
}

// Returns the GL name to bind, uploading the pixels when they are new or changed. If it uploads,
// it leaves that texture bound, which DrawMeshes allows for.
unsigned Renderer::Upload(const std::shared_ptr<Texture>& texture) {
  if (!texture) return m_WhiteTexture;
  GpuTexture& g = m_Textures[texture.get()];
  if (g.id && g.version == texture->Version() && g.owner.lock() == texture) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture->Pixels().data());
  // Only smooth textures sample smaller copies; crisp ones read level 0 alone. The copies are made
  // here rather than by glGenerateMipmap: llvmpipe renders those into the texture, and from then on
  // every frame that samples it flushes and waits for everything drawn before it (about 5 ms).
  int levels = 0;
  // The chain holds only the smaller copies, so the first goes to level 1. With three copies
  // `levels` ends at 3, the index of the last one.
  if (texture->smooth)
    for (const MipLevel& level : MakeMipChain(texture->Width(), texture->Height(), texture->Pixels()))
      glTexImage2D(GL_TEXTURE_2D, ++levels, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   level.pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // Tells GL where the chain ends. By default it would expect copies all the way down to 1x1
  // before a mipmap filter could sample the texture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
  const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // The smooth filter picks the one nearest level and blends texels within it, which costs less
  // than blending between two levels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  texture->smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->smooth ? GL_LINEAR : GL_NEAREST);
  g.owner = texture;
  g.version = texture->Version();
  return g.id;
}

void Renderer::RenderNothing(glm::ivec2 framebuffer) {
  if (!m_Ready) return;
  m_DrawCalls = 0;
  m_DrawCallMs = 0;
  glViewport(0, 0, framebuffer.x, framebuffer.y);
  glClearColor(0, 0, 0, 1);
  glClearStencil(0);
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::Render(const DrawQueue& q, glm::ivec2 framebuffer) {
  if (!m_Ready) return;
  m_DrawCalls = 0;
  m_DrawCallMs = 0;
  // Every instance of the frame, the shadow map's casters after what the screen shows, goes up in
  // one upload.
  PrepareMeshes(q);
  if (m_Shadows.size > 0) PrepareShadows(q);
  glBindBuffer(GL_ARRAY_BUFFER, m_InstanceVbo);
  Stream(m_InstanceCapacity, m_Instances.data(), m_Instances.size() * sizeof(Instance));
  if (m_Shadows.size > 0) DrawShadowMap(q);
  glViewport(0, 0, framebuffer.x, framebuffer.y);
  glClearColor(q.clearColor.r, q.clearColor.g, q.clearColor.b, 1);
  glClearStencil(0);
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind counter-clockwise seen from outside in a right-handed frame; the left-handed view
  // mirrors that, so their front faces reach the screen clockwise.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  GlApi::EnableMultisample();
  DrawMeshes(q, framebuffer);
  DrawShadows(q);
  DrawParticles(q);
  DrawSilhouettes(q);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (++m_Frame % 300 == 0) Sweep();
}

void Renderer::PointVertices(size_t baseVertex) {
  // The corner attributes of the bound vertex array (its vertex buffer bound) start at this corner.
  const size_t base = baseVertex * sizeof(MeshVertex);
  auto point = [&](GLuint index, int size, size_t offset) {
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(base + offset));
  };
  point(0, 3, offsetof(MeshVertex, position));
  point(1, 3, offsetof(MeshVertex, normal));
  point(2, 2, offsetof(MeshVertex, uv));
  point(3, 3, offsetof(MeshVertex, blendPosition));
  point(4, 3, offsetof(MeshVertex, blendNormal));
}

// OpenGL 3.3 has no draw call that starts at a given instance, so each batch moves the attribute
// pointers to its first instance instead.
void Renderer::PointInstances(size_t firstInstance) {
  // The instance attributes of the bound vertex array start at this instance of the frame's buffer.
  const size_t base = firstInstance * sizeof(Instance);
  // Each glVertexAttribPointer below records the buffer bound here, and an upload may have left a
  // mesh's own buffer bound.
  glBindBuffer(GL_ARRAY_BUFFER, m_InstanceVbo);
  // The three matrix rows take attributes 5 to 7; colour, texture transform and blend weight
  // follow at 8, 9 and 10, matching the locations in the mesh shader.
  for (GLuint r = 0; r < 3; ++r)
    glVertexAttribPointer(kInstanceFirst + r, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, rows) + r * sizeof(glm::vec4)));
  glVertexAttribPointer(kInstanceFirst + 3, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(kInstanceFirst + 4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, uvTransform)));
  glVertexAttribPointer(kInstanceFirst + 5, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, blend)));
}

namespace {
// The six planes of the view volume, pointing inwards (each: normal xyz, distance w).
void FrustumPlanes(const glm::mat4& m, glm::vec4 planes[6]) {
  // GLM indexes by column first, so each row is gathered across the four columns. A point is
  // inside when -w <= x <= w in clip space, and likewise for y and z; r3 + r0 and r3 - r0 are the
  // two halves of the test on x.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
  // With unit normals, the dot product plus w is a true distance, which CanShow can compare with a
  // radius.
  for (int i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
}

// Whether a mesh placed by `model` can show on screen: its bounding sphere meets the view volume.
bool CanShow(const Mesh& mesh, const glm::mat4& model, const glm::vec4 planes[6]) {
  const glm::vec3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
  // The sphere is centred on the placed bounds and scaled by the longest axis, so uneven scaling
  // cannot make it too small. Bounds from -1 to 1 give a radius of 1.73; a scale of 2 makes it
  // 3.46, and a blend shape 5.2.
  const glm::vec3 center = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1));
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  // A blend shape can push corners a little past the slim bounds.
  const float radius = glm::length(hi - lo) * 0.5f * scale * (mesh.hasBlendShape ? 1.5f : 1.0f);
  // Rejects only spheres wholly behind one plane. Some near the corners of the view pass although
  // they are off screen, which costs a draw but never drops a visible mesh.
  for (int i = 0; i < 6; ++i)
    if (glm::dot(glm::vec3(planes[i]), center) + planes[i].w < -radius) return false;
  return true;
}

Renderer::Instance InstanceOf(const DrawItem& item) {
  const glm::mat4 rows = glm::transpose(item.model);
  return {{rows[0], rows[1], rows[2]}, item.color, item.uvTransform, item.blendWeight};
}

// How large a mesh is; every copy of it counts the same, so that the copies stay in one batch.
float SizeOf(const DrawItem& item) {
  // Taken from the mesh's own bounds, without the item's placement or scale.
  const glm::vec3 e = item.mesh->BoundsMax() - item.mesh->BoundsMin();
  return e.x + e.y + e.z;
}
}  // namespace

bool Renderer::Compiled(unsigned& program) {
  if (program) return true;
  for (ProgramSlot& p : m_Programs) {
    if (p.program != &program) continue;
    if (p.failed) return false;
    std::string error;
    program = Link(p.vertex.c_str(), p.fragment.c_str(), error);
    // The driver refused a program it took at start for the others: what it draws is left out.
    if (!program) {
      p.failed = true;
      Log::Error("The renderer leaves a pass out: " + error);
    }
    return program != 0;
  }
  return false;
}

void Renderer::PrepareMeshes(const DrawQueue& q) {
  // What can show, grouped: opaque items by mesh, texture and lighting so that copies of one mesh
  // share a draw call; see-through items keep the queue's order and group only with their neighbours.
  const glm::mat4 viewProj = q.projection * q.view;
  glm::vec4 planes[6];
  FrustumPlanes(viewProj, planes);
  m_Order.clear();
  for (uint32_t i = 0; i < q.items.size(); ++i)
    if (CanShow(*q.items[i].mesh, q.items[i].model, planes)) m_Order.push_back(i);
  auto see = [&](uint32_t i) { return q.items[i].color.a < 0.999f; };
  auto unlitOf = [&](uint32_t i) { return q.items[i].material && q.items[i].material->unlit; };
  auto textureOf = [&](uint32_t i) -> const Texture* {
    return q.items[i].material ? q.items[i].material->mainTexture.get() : nullptr;
  };
  const auto opaqueEnd = std::stable_partition(m_Order.begin(), m_Order.end(), [&](uint32_t i) { return !see(i); });
  // Small meshes first and the large ones (the floor, the walls) last, so that the depth test skips
  // the floor under everything that stands on it instead of shading it twice.
  // What shows through (the player's character) goes last, marking the pixels where it is seen.
  std::sort(m_Order.begin(), opaqueEnd, [&](uint32_t a, uint32_t b) {
    if (q.items[a].showThrough != q.items[b].showThrough) return !q.items[a].showThrough;
    const Mesh* ma = q.items[a].mesh.get();
    const Mesh* mb = q.items[b].mesh.get();
    if (ma != mb) {
      const float sa = SizeOf(q.items[a]), sb = SizeOf(q.items[b]);
      if (sa != sb) return sa < sb;
      return ma < mb;
    }
    if (textureOf(a) != textureOf(b)) return textureOf(a) < textureOf(b);
    if (unlitOf(a) != unlitOf(b)) return unlitOf(a) < unlitOf(b);
    return a < b;
  });
  m_OpaqueCount = size_t(opaqueEnd - m_Order.begin());
  m_Instances.resize(m_Order.size());
  for (size_t k = 0; k < m_Order.size(); ++k) m_Instances[k] = InstanceOf(q.items[m_Order[k]]);
}

void Renderer::PrepareShadows(const DrawQueue& q) {
  if (m_ShadowFit.Update(q.projection * q.view, q.cameraPosition, q.sunDirection, m_Shadows.size)) m_StillDirty = true;
  glm::vec4 planes[6];
  FrustumPlanes(m_ShadowFit.LightViewProj(), planes);
  // Every caster is looked at, seen from the sun or not, so that one that walks out of the box and
  // back is still told apart from one that stood there all along.
  m_Casters.BeginFrame();
  m_StillCasters.clear();
  m_MovingCasters.clear();
  for (uint32_t i = 0; i < q.items.size(); ++i) {
    const DrawItem& item = q.items[i];
    if (!item.castShadow || item.color.a < 0.999f) continue;
    if (item.figure && !m_Shadows.movingCasters) continue;
    const bool still = m_Casters.Still(item.source ? item.source : &item, item.mesh.get(), item.model);
    if (!CanShow(*item.mesh, item.model, planes) || (!still && !m_Shadows.movingCasters)) continue;
    (still ? m_StillCasters : m_MovingCasters).push_back(i);
  }
  if (m_Casters.EndFrame()) m_StillDirty = true;
  auto byMesh = [&](uint32_t a, uint32_t b) {
    return q.items[a].mesh.get() != q.items[b].mesh.get() ? q.items[a].mesh.get() < q.items[b].mesh.get() : a < b;
  };
  std::sort(m_MovingCasters.begin(), m_MovingCasters.end(), byMesh);
  m_MovingFirst = m_Instances.size();
  for (uint32_t i : m_MovingCasters) m_Instances.push_back(InstanceOf(q.items[i]));
  m_StillFirst = m_Instances.size();
  if (!m_StillDirty) return;
  std::sort(m_StillCasters.begin(), m_StillCasters.end(), byMesh);
  for (uint32_t i : m_StillCasters) m_Instances.push_back(InstanceOf(q.items[i]));
}

namespace {
// Clears the bound depth map to its far side, its outer texels too.
void ClearWhole() {
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
}
}  // namespace

void Renderer::DrawShadowMap(const DrawQueue& q) {
  // Nothing moved in the sun's view and nothing was drawn over the kept map last frame: what the
  // meshes read is what they read last frame.
  if (!m_StillDirty && m_MovingCasters.empty() && !m_MovingDrawn) return;
  const GLsizei size = m_Shadows.size;
  glViewport(0, 0, size, size);
  glUseProgram(m_DepthProgram);
  glUniformMatrix4fv(Loc(m_DepthProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(m_ShadowFit.LightViewProj()));
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Both faces: thin shapes (a mat, a bench's seat) cast too. The offset keeps lit faces from
  // shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 4.0f);
  // The outer texels stay as cleared: the far side, in the sun.
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, size - 2, size - 2);
  if (!m_Shadows.movingCasters) {
    // Only the still casters: they go straight into the map the meshes read.
    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFbo);
    ClearWhole();
    DrawCasters(q, m_StillCasters, m_StillFirst);
    m_StillDirty = false;
  } else if (m_StillDirty) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_StillFbo);
    ClearWhole();
    DrawCasters(q, m_StillCasters, m_StillFirst);
    m_StillDirty = false;
  }
  if (m_Shadows.movingCasters) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_StillFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_ShadowFbo);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFbo);
    DrawCasters(q, m_MovingCasters, m_MovingFirst);
    m_MovingDrawn = !m_MovingCasters.empty();
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::DrawCasters(const DrawQueue& q, const std::vector<uint32_t>& casters, size_t firstInstance) {
  for (size_t k = 0; k < casters.size();) {
    const Mesh* mesh = q.items[casters[k]].mesh.get();
    size_t end = k + 1;
    while (end < casters.size() && q.items[casters[end]].mesh.get() == mesh) ++end;
    const GpuMesh& g = Upload(q.items[casters[k]].mesh);
    glBindVertexArray(g.vao);
    PointInstances(firstInstance + k);
    DrawChunks(g, GLsizei(end - k));
    k = end;
  }
}

void Renderer::DrawMeshes(const DrawQueue& q, glm::ivec2 framebuffer) {
  const glm::mat4 viewProj = q.projection * q.view;
  for (const GLuint program : {m_TexturedProgram, m_MeshProgram}) {
    glUseProgram(program);
    glUniformMatrix4fv(Loc(program, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(Loc(program, "uSunDir"), 1, glm::value_ptr(q.sunDirection));
    glUniform3fv(Loc(program, "uSunColor"), 1, glm::value_ptr(q.sunColor));
    glUniform3fv(Loc(program, "uSky"), 1, glm::value_ptr(q.skyColor));
    glUniform3fv(Loc(program, "uGround"), 1, glm::value_ptr(q.groundColor));
    glUniform3fv(Loc(program, "uCameraPos"), 1, glm::value_ptr(q.cameraPosition));
    glUniform3fv(Loc(program, "uHaze"), 1, glm::value_ptr(glm::vec3(q.clearColor)));
    glUniform1f(Loc(program, "uHazeStart"), q.farClip * 0.12f);
    glUniform1f(Loc(program, "uHazeEnd"), q.farClip * 0.4f);
    glUniform1i(Loc(program, "uTexture"), 0);
    glUniform3f(Loc(program, "uVignette"), 1.0f / float(std::max(framebuffer.x, 1)),
                1.0f / float(std::max(framebuffer.y, 1)), q.vignette);
    if (m_Shadows.size > 0) {
      const float tap = 1.2f / float(m_Shadows.size);
      glUniformMatrix4fv(Loc(program, "uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(m_ShadowFit.TextureMatrix()));
      glUniform1f(Loc(program, "uNormalOffset"), m_ShadowFit.TexelSize() * 1.5f);
      glUniform1i(Loc(program, "uShadowMap"), 1);
      glUniform2f(Loc(program, "uShadowTap"), tap, tap);
      glUniform1f(Loc(program, "uShadowLight"), q.shadowLight);
    }
  }
  if (m_Shadows.size > 0) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_ShadowTexture);
  }
  const GLint unlitLocation[2] = {Loc(m_MeshProgram, "uUnlit"), Loc(m_TexturedProgram, "uUnlit")};
  int sentUnlit[2] = {-1, -1};
  GLuint usedProgram = m_MeshProgram;
  glActiveTexture(GL_TEXTURE0);
  auto unlitOf = [&](uint32_t i) { return q.items[i].material && q.items[i].material->unlit; };
  auto textureOf = [&](uint32_t i) -> const Texture* {
    return q.items[i].material ? q.items[i].material->mainTexture.get() : nullptr;
  };
  const size_t opaqueCount = m_OpaqueCount;

  GLuint boundTexture = 0;
  for (size_t k = 0; k < m_Order.size();) {
    if (k == opaqueCount) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    const uint32_t first = m_Order[k];
    const size_t stop = k < opaqueCount ? opaqueCount : m_Order.size();
    size_t end = k + 1;
    while (end < stop && q.items[m_Order[end]].mesh == q.items[first].mesh && textureOf(m_Order[end]) == textureOf(first) &&
           unlitOf(m_Order[end]) == unlitOf(first) && q.items[m_Order[end]].showThrough == q.items[first].showThrough)
      ++end;
    // Where the character itself is seen the stencil says so: its silhouette is drawn only where
    // something else hides it, never over its own arm in front of its body.
    const bool marks = k < opaqueCount && q.items[first].showThrough;
    if (marks && !m_Marking) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_ALWAYS, 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else if (!marks && m_Marking) {
      glDisable(GL_STENCIL_TEST);
    }
    m_Marking = marks;
    const DrawItem& item = q.items[first];
    const GpuMesh& g = Upload(item.mesh);
    const std::shared_ptr<Texture>& source = item.material ? item.material->mainTexture : nullptr;
    const GLuint texture = Upload(source);
    if (texture != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = texture);
    const int perPixel = source && source->smooth ? 1 : 0;
    const GLuint program = perPixel ? m_TexturedProgram : m_MeshProgram;
    if (program != usedProgram) glUseProgram(usedProgram = program);
    const int itemUnlit = unlitOf(first) ? 1 : 0;
    if (itemUnlit != sentUnlit[perPixel]) glUniform1i(unlitLocation[perPixel], sentUnlit[perPixel] = itemUnlit);
    glBindVertexArray(g.vao);
    PointInstances(k);
    DrawChunks(g, GLsizei(end - k));
    k = end;
  }
  if (m_Marking) glDisable(GL_STENCIL_TEST);
  m_Marking = false;
  glDepthMask(GL_TRUE);
}

void Renderer::DrawSilhouettes(const DrawQueue& q) {
  // The opaque show-through items close the opaque part of this frame's order, their instances
  // still in the instance buffer.
  size_t k = m_OpaqueCount;
  while (k > 0 && q.items[m_Order[k - 1]].showThrough) --k;
  if (k == m_OpaqueCount || !Compiled(m_SilhouetteProgram)) return;
  glUseProgram(m_SilhouetteProgram);
  const glm::mat4 viewProj = q.projection * q.view;
  glUniformMatrix4fv(Loc(m_SilhouetteProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform4fv(Loc(m_SilhouetteProgram, "uColor"), 1, glm::value_ptr(kSilhouetteColor));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_GREATER);
  // Each hidden pixel takes the colour once, however many of the character's parts lie behind it.
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  while (k < m_OpaqueCount) {
    const uint32_t first = m_Order[k];
    size_t end = k + 1;
    while (end < m_OpaqueCount && q.items[m_Order[end]].mesh == q.items[first].mesh) ++end;
    const GpuMesh& g = Upload(q.items[first].mesh);
    glBindVertexArray(g.vao);
    PointInstances(k);
    for (const IndexedMesh::Chunk& c : g.chunks) TimedDraw(c, GLsizei(end - k));
    k = end;
  }
  glDisable(GL_STENCIL_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::DrawShadows(const DrawQueue& q) {
  if (q.shadows.empty()) return;
  std::vector<ShadowVertex>& v = m_ShadowVertices;
  v.clear();
  auto patch = [&](glm::vec3 center, glm::vec3 ax, glm::vec3 az, glm::vec2 shape) {
    const ShadowVertex quad[4] = {{center - ax - az, {-1, -1}, shape},
                                  {center + ax - az, {1, -1}, shape},
                                  {center + ax + az, {1, 1}, shape},
                                  {center - ax + az, {-1, 1}, shape}};
    for (int k : {0, 1, 2, 0, 2, 3}) v.push_back(quad[k]);
  };
  // Where the map leaves the people out, each one's patch grows a soft streak away from the sun,
  // as long as the sun makes a figure of its height cast.
  const bool streaks = m_Shadows.size > 0 && !m_Shadows.movingCasters && q.sunDirection.y > 0.1f;
  const glm::vec2 away = -glm::vec2(q.sunDirection.x, q.sunDirection.z);
  const float run = glm::length(away) / std::max(q.sunDirection.y, 0.1f);
  for (const ShadowItem& s : q.shadows) {
    if (s.strength <= 0) continue;
    const glm::vec3 ax(s.axisX.x, 0, s.axisX.y), az(s.axisZ.x, 0, s.axisZ.y);
    patch(s.center, ax, az, {s.strength, s.squareness});
    if (!streaks || !s.figure || glm::length(away) < 1e-3f) continue;
    const glm::vec2 along = glm::normalize(away);
    const float length = s.height * run, width = std::min(glm::length(s.axisX), glm::length(s.axisZ)) * 0.8f;
    const glm::vec3 a(along.x, 0, along.y), across(-along.y, 0, along.x);
    patch(s.center + a * (length * 0.5f), a * (length * 0.5f + width), across * width,
          {q.shadowStreak, 0.0f});
  }
  glUseProgram(m_ShadowProgram);
  const glm::mat4 viewProj = q.projection * q.view;
  glUniformMatrix4fv(Loc(m_ShadowProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
  glBindVertexArray(m_ShadowVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_ShadowVbo);
  Stream(m_ShadowCapacity, v.data(), v.size() * sizeof(ShadowVertex));
  TimedDraw(GLsizei(v.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

void Renderer::DrawParticles(const DrawQueue& q) {
  if (q.particles.empty() || !Compiled(m_ParticleProgram)) return;
  glUseProgram(m_ParticleProgram);
  const glm::mat4 viewProj = q.projection * q.view;
  glUniformMatrix4fv(Loc(m_ParticleProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(m_ParticleVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_ParticleVbo);
  Stream(m_ParticleCapacity, q.particles.data(), q.particles.size() * sizeof(ParticleVertex));
  TimedDraw(GLsizei(q.particles.size()));
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

// The caller must first bind the buffer that `capacity` belongs to, as the call acts on whatever
// is bound.
void Renderer::Stream(size_t& capacity, const void* data, size_t bytes) {
  // The bound array buffer keeps its storage from frame to frame and grows only when a frame needs
  // more; a new store every frame would make the driver allocate and free it every frame.
  if (bytes > capacity) {
    // At least doubling keeps regrowth rare: from 1000 bytes, a need of 1200 gives 2000 and a need
    // of 5000 gives 5000.
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

void Renderer::DrawChunks(const GpuMesh& g, int instances) {
  // A chunk past the first 65,536 corners reads its corners from its own base: the mesh's
  // attributes are pointed there for its draw (OpenGL ES 3.0 has no base-vertex draw).
  bool moved = false;
  for (const IndexedMesh::Chunk& c : g.chunks) {
    if (c.baseVertex != 0 || moved) {
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      PointVertices(size_t(c.baseVertex));
      moved = c.baseVertex != 0;
    }
    TimedDraw(c, instances);
  }
  if (moved) PointVertices(0);
}

void Renderer::TimedDraw(const IndexedMesh::Chunk& c, GLsizei instances) {
  const auto start = std::chrono::steady_clock::now();
  void* first = reinterpret_cast<void*>(size_t(c.firstIndex) * sizeof(uint16_t));
  glDrawElementsInstanced(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_SHORT, first, instances);
  m_DrawCallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ++m_DrawCalls;
}

void Renderer::TimedDraw(int vertexCount) {
  // A software GPU shades vertices inside the call; timing it tells that apart from our own work.
  const auto start = std::chrono::steady_clock::now();
  glDrawArrays(GL_TRIANGLES, 0, vertexCount);
  m_DrawCallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ++m_DrawCalls;
}

std::string Renderer::GpuName() {
  const GLubyte* name = glGetString(GL_RENDERER);
  // glGetString returns null on an error, and building a std::string from null is undefined.
  return name ? reinterpret_cast<const char*>(name) : "unknown";
}

void Renderer::Finish() { glFinish(); }

// Until a sweep runs, an expired entry just waits; if a new mesh or texture gets the same address
// first, Upload takes over its GL objects.
void Renderer::Sweep() {
  // Frees GPU copies of meshes and textures nobody holds any more.
  for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      // erase returns the next element, so the iterator must not be advanced as well.
      it = m_Meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = m_Textures.begin(); it != m_Textures.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = m_Textures.erase(it);
    } else {
      ++it;
    }
  }
}
