/*
 * Holds one engine pointer, set through Attach, and builds a fresh JSON text from the game behind
 * it at each pumped_probe call. With no engine attached the text is an empty object.
 */
#include "app/PageProbe.h"

#include <string>

#include "core/GameManager.h"
#include "core/SaveProgression.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Json.h"
#include "player/Mover.h"

namespace {
Engine*& Attached() {
  static Engine* engine = nullptr;
  return engine;
}
}  // namespace

void PageProbe::Attach(Engine* engine) { Attached() = engine; }

extern "C" __attribute__((used, visibility("default"))) const char* pumped_probe() {
  // Static so that the returned pointer outlives the call; the next call overwrites it.
  static std::string text;
  Json d = Json::object();
  if (Engine* engine = Attached()) {
    d["gameTime"] = Time::GameTime();
    auto* wallet = engine->FindObjectOfType<SaveProgression>();
    d["wallet"] = wallet ? wallet->ReturnMoney() : 0;
    d["level"] = GameManager::m_HowMuchObjectUnlocked;
    if (auto* mover = engine->FindObjectOfType<Mover>()) {
      const glm::vec3 p = mover->GetTransform().Position();
      d["player"] = {p.x, p.y, p.z};
    }
  }
  text = d.dump();
  return text.c_str();
}
