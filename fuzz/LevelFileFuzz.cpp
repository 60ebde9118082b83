// Level files as `pumped sim --level` and `pumped play --level` take them: the bounded read, then
// the build into a scratch scene beside the core's systems. Any input is refused with a LevelError
// or built and taken down again; nothing else may come out of it.
#include <cstdint>
#include <string_view>

#include "content/CorePrefabs.h"
#include "content/GamePrefabs.h"
#include "content/LevelFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    Log::SetConsoleOff();
    GamePrefabs::RegisterAll();
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const Json level = LevelFile::ParseText(text, "fuzz.json");
    Engine scratch;
    scratch.RegisterScene("LevelCheck", [](Scene&) {});
    Scene& scene = scratch.LoadSceneNow("LevelCheck");
    CorePrefabs::GameSystems(scene);
    SceneObject& root = LevelFile::Build(scene, level, "fuzz.json");
    scratch.DestroyNow(root);
  } catch (const LevelError&) {
  }
  return 0;
}
