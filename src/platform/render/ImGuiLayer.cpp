#include "platform/render/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/GlApi.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/ui/TextShaper.h"

namespace {
constexpr float kFontPixels = 40;  // rasterised large; the widgets draw it at any size

std::vector<uint8_t> CoverageAsRgba(const uint8_t* coverage, size_t pixels) {
  std::vector<uint8_t> rgba(pixels * 4, 255);
  for (size_t i = 0; i < pixels; ++i) rgba[i * 4 + 3] = coverage[i];
  return rgba;
}
}

const char* const ImGuiLayer::kFontPaths[] = {
    PUMPED_FONTS_DIR "/DejaVuSans-Bold.ttf",
    PUMPED_FONTS_DIR "/DejaVuSans.ttf",
    nullptr,
};

ImGuiLayer::ImGuiLayer(Window& window) : m_Window(window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no layout file beside the game
  io.LogFilename = nullptr;
  ImGui::StyleColorsLight();
  ImGui::GetStyle().WindowRounding = 10;
  ImGui::GetStyle().FrameRounding = 6;
  ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
  ImGui_ImplOpenGL3_Init(GlApi::kEs ? "#version 300 es" : "#version 330 core");
  LoadFont(Screen::DpiScale());
  LoadShaper();
}

void ImGuiLayer::LoadShaper() {
  m_Shaper = std::make_unique<TextShaper>();
  if (!m_Shaper->Load()) {
    Log::Warning("No interface font for shaped text could be opened; texts are drawn in Latin letters only.");
    m_Shaper.reset();
    return;
  }
  Log::Info("Interface fonts: " + m_Shaper->Describe());
  GlyphAtlas& atlas = m_Shaper->Atlas();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (GlApi::kHasSwizzle) {
    // One byte a pixel, read as white with the coverage as alpha: a quarter of the memory of RGBA,
    // on the CPU and in the driver alike, for the same picture.
    GlApi::SwizzleCoverageAsAlpha();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Size(), atlas.Size(), 0, GL_RED, GL_UNSIGNED_BYTE, atlas.Pixels());
  } else {
    // Without swizzles (WebGL 2) the atlas goes up as white pixels with the coverage as alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.Size(), atlas.Size(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 CoverageAsRgba(atlas.Pixels(), size_t(atlas.Size()) * size_t(atlas.Size())).data());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  atlas.ClearDirty();
  m_AtlasTexture = texture;
}

void ImGuiLayer::UploadAtlas() {
  if (!m_Shaper || !m_AtlasTexture || !m_Shaper->Atlas().Dirty()) return;
  GlyphAtlas& atlas = m_Shaper->Atlas();
  glBindTexture(GL_TEXTURE_2D, m_AtlasTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Only the shelves that took new glyphs go up.
  const int first = atlas.DirtyBegin(), rows = atlas.DirtyEnd() - atlas.DirtyBegin();
  const uint8_t* coverage = atlas.Pixels() + size_t(first) * size_t(atlas.Size());
  if (GlApi::kHasSwizzle)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas.Size(), rows, GL_RED, GL_UNSIGNED_BYTE, coverage);
  else
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas.Size(), rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    CoverageAsRgba(coverage, size_t(atlas.Size()) * size_t(rows)).data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  atlas.ClearDirty();
}

void* ImGuiLayer::TextAtlasTexture() const {
  return reinterpret_cast<void*>(static_cast<intptr_t>(m_AtlasTexture));
}

ImGuiLayer::~ImGuiLayer() {
  if (m_FrameOpen) ImGui::EndFrame();
  if (m_AtlasTexture) {
    const GLuint texture = m_AtlasTexture;
    glDeleteTextures(1, &texture);
  }
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::LoadFont(float pixelScale) {
  ImGuiIO& io = ImGui::GetIO();
  ImFontConfig config;
  config.OversampleH = 2;
  config.OversampleV = 2;
  const float size = kFontPixels * std::max(1.0f, pixelScale);
  for (const char* const* path = kFontPaths; *path; ++path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) continue;
    m_Font = io.Fonts->AddFontFromFileTTF(*path, size, &config, io.Fonts->GetGlyphRangesDefault());
    if (m_Font) {
      m_FontSource = *path;
      break;
    }
  }
  if (!m_Font) {
    Log::Warning("No interface font found in " PUMPED_FONTS_DIR "; using the built-in font.");
    ImFontConfig fallback;
    fallback.SizePixels = 13 * std::max(1.0f, pixelScale);
    m_Font = io.Fonts->AddFontDefault(&fallback);
    m_FontSource = "built-in";
  }
  io.FontDefault = m_Font;
  // ImGui's own panels draw the font at a normal size.
  // (the atlas is built later, so the face's own size field is not filled in yet)
  const float rasterised = m_FontSource == "built-in" ? 13.0f * std::max(1.0f, pixelScale) : size;
  io.FontGlobalScale = 18.0f * std::max(1.0f, pixelScale) / rasterised;
}

void ImGuiLayer::ProcessEvent(const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); }

void ImGuiLayer::BeginFrame() {
  if (m_FrameOpen) ImGui::EndFrame();
  ImGui_ImplOpenGL3_NewFrame();
  // The back end has made the font texture by now; the atlas's own copy of its pixels is not read
  // again, nor the font file it was rasterised from (the font is built once, at start).
  ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
  if (fonts.TexPixelsAlpha8 || fonts.TexPixelsRGBA32) {
    fonts.ClearTexData();
    fonts.ClearInputData();
  }
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  m_FrameOpen = true;
}

void ImGuiLayer::EndFrame() {
  if (!m_FrameOpen) return;
  ImGui::Render();
  UploadAtlas();
  // The back end issues one draw call per command of each list.
  m_DrawCalls = 0;
  if (const ImDrawData* d = ImGui::GetDrawData())
    for (int i = 0; i < d->CmdListsCount; ++i) m_DrawCalls += d->CmdLists[i]->CmdBuffer.Size;
  const auto start = std::chrono::steady_clock::now();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  m_SubmitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  m_FrameOpen = false;
}

bool ImGuiLayer::WantsPointer() const { return ImGui::GetIO().WantCaptureMouse; }

ImDrawList& ImGuiLayer::Background() const { return *ImGui::GetBackgroundDrawList(); }
ImDrawList& ImGuiLayer::Foreground() const { return *ImGui::GetForegroundDrawList(); }
