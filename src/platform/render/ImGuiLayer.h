#pragma once
// ImGuiLayer: Dear ImGui on the game window (SDL2 and OpenGL 3 back ends) with the interface font: a
// system TrueType face rasterised for the screen's pixel density, or ImGui's built-in font when
// none can be read.
#include <memory>
#include <string>

class Window;
class TextShaper;
struct ImFont;
struct ImDrawList;
union SDL_Event;

class ImGuiLayer {
 public:
  explicit ImGuiLayer(Window& window);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  void ProcessEvent(const SDL_Event& e);
  void BeginFrame();
  void EndFrame();  // draws everything queued since BeginFrame
  // Milliseconds the last EndFrame spent handing its draw lists to GL.
  double LastSubmitMs() const { return m_SubmitMs; }
  int LastDrawCalls() const { return m_DrawCalls; }
  ImFont& Font() const { return *m_Font; }
  // An ImGui window (a developer panel) is under the pointer, so a press there is not the game's.
  bool WantsPointer() const;
  ImDrawList& Background() const;
  ImDrawList& Foreground() const;
  const std::string& FontSource() const { return m_FontSource; }
  // The shaper of the interface's texts (every script of the game) and its atlas texture; null when
  // no font for it could be opened.
  TextShaper* Shaper() const { return m_Shaper.get(); }
  void* TextAtlasTexture() const;

  // Fonts tried in order; the first one that can be read is used.
  static const char* const kFontPaths[];

 private:
  void LoadFont(float pixelScale);
  void LoadShaper();
  void UploadAtlas();

  Window& m_Window;
  ImFont* m_Font = nullptr;
  std::string m_FontSource;
  std::unique_ptr<TextShaper> m_Shaper;
  unsigned m_AtlasTexture = 0;
  bool m_FrameOpen = false;
  int m_DrawCalls = 0;
  double m_SubmitMs = 0;
};
