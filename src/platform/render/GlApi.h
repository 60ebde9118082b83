#pragma once
// The OpenGL entry points the renderer uses, and the few places where desktop OpenGL 3.3 core and
// OpenGL ES 3.0 (WebGL 2, phones) differ. The renderer keeps to what both have; this header says how
// a shader starts and what multisampling needs on each.
#if defined(__EMSCRIPTEN__) || defined(PUMPED_GLES)
#include <GLES3/gl3.h>
#define PUMPED_GL_ES 1
#else
#include <epoxy/gl.h>
#define PUMPED_GL_ES 0
#endif

#include <string>

namespace GlApi {

inline constexpr bool kEs = PUMPED_GL_ES != 0;
constexpr bool IsWebGl() {
#if defined(__EMSCRIPTEN__)
  return true;
#else
  return false;
#endif
}

// The first lines of every shader: the language version and, on ES, the default precisions.
inline const char* ShaderPrologue() {
  return kEs ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// A shader written for the desktop ("#version 330 core" on its first line) made fit for this GL.
inline std::string Portable(const char* source) {
  std::string s = source;
  static constexpr char kDesktop[] = "#version 330 core\n";
  if (s.rfind(kDesktop, 0) == 0) s.erase(0, sizeof kDesktop - 1);
  return ShaderPrologue() + s;
}

// Texture swizzles: desktop GL and ES 3.0 have them, WebGL 2 does not.
inline constexpr bool kHasSwizzle = !IsWebGl();

// Makes the bound one-channel texture read as white with its red channel as alpha.
inline void SwizzleCoverageAsAlpha() {
#if defined(GL_TEXTURE_SWIZZLE_R)
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
}

// Whether the context made current gives what the renderer needs (3.3 core, or ES 3.0).
inline bool VersionAvailable() {
#if PUMPED_GL_ES
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  return major >= 3;
#else
  return epoxy_gl_version() >= 33;
#endif
}

// Multisampling: desktop GL switches it per draw; ES always uses it when the framebuffer has samples.
inline void EnableMultisample() {
#if !PUMPED_GL_ES
  glEnable(GL_MULTISAMPLE);
#endif
}

}  // namespace GlApi
