#include "content/GymLevels.h"

#include <filesystem>

#include "content/ComponentTypes.h"
#include "content/LevelFile.h"
#include "content/prefabs/GrowthKit.h"
#include "content/prefabs/PanelWidgets.h"
#include "core/Portal.h"
#include "core/SaveableEntity.h"
#include "economy/GymEarnings.h"
#include "economy/PortalOpener.h"
#include "economy/PurchareArea.h"
#include "core/LevelLoader.h"
#include "core/SaveProgression.h"
#include "core/SavingWrapper.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Widgets.h"

bool GymLevels::IsLevelList(const Json& document) { return document.is_object() && document.contains("levels"); }

std::vector<GymLevels::Entry> GymLevels::ReadList(const std::string& path) {
  const Json list = LevelFile::ReadFile(path);
  if (!IsLevelList(list) || !list["levels"].is_array() || list["levels"].empty())
    throw LevelError(path + ": a level list needs a \"levels\" list with at least one level");
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::vector<Entry> entries;
  for (const Json& e : list["levels"]) {
    const std::string where = path + ": level " + std::to_string(entries.size() + 1);
    if (!e.is_object() || !e.contains("file") || !e["file"].is_string() || e["file"].get<std::string>().empty())
      throw LevelError(where + ": each level names its \"file\"");
    for (auto& [key, value] : e.items())
      if (key != "file" && key != "add") throw LevelError(where + ": unknown key \"" + key + "\" (a level has \"file\" and \"add\")");
    Entry entry;
    const std::filesystem::path file(e["file"].get<std::string>());
    // The list names files beside it; a path that climbs out of its folder is no file of the game's.
    if (file.is_absolute() || file.lexically_normal().string().rfind("..", 0) == 0)
      throw LevelError(where + ": \"file\" must name a file beside the list");
    entry.file = (folder / file).string();
    if (e.contains("add")) {
      if (!e["add"].is_array()) throw LevelError(where + ": \"add\" must be a list of objects");
      entry.add = e["add"];
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

Json GymLevels::LevelDocument(const Entry& entry) {
  Json level = LevelFile::ReadFile(entry.file);
  if (!entry.add.empty()) {
    if (!level.is_object() || !level.contains("objects") || !level["objects"].is_array())
      throw LevelError(entry.file + ": a level needs an \"objects\" list");
    for (const Json& o : entry.add) level["objects"].push_back(o);
  }
  return level;
}

std::vector<GymLevels::Entry> GymLevels::EntriesOf(const std::string& path) {
  if (IsLevelList(LevelFile::ReadFile(path))) return ReadList(path);
  return {Entry{path}};
}

namespace {

// A door to another gym: a frame with a glowing way through it and a sign over it naming the gym
// behind it, the portal's trigger in the doorway, and the mark in front of it where the player
// stands when they come back this way.
SceneObject& PortalDoor(Scene& s, SceneObject* parent) {
  const GrowthKit& k = GrowthKit::Get();
  SceneObject& root = s.CreateObject("PortalDoor", parent);
  GrowthKit::Solid(s, "Frame", &root, k.doorFrame, k.palette, {}, 0, false);
  SceneObject& glow = GrowthKit::Solid(s, "Glow", &root, k.zone, k.shower, {0, 1.3f, 0}, 0, false);
  glow.GetTransform().SetLocalEulerAngles({-90, 0, 0});
  glow.GetTransform().SetLocalScale({2.6f, 1, 2.5f});
  // The sign hangs over the frame and faces the camera, as the price signs do.
  SceneObject& sign = s.CreateObject("Sign", &root);
  // On the lintel, small enough that a player standing at the door (behind it, seen from the
  // camera) stays in sight above it.
  sign.GetTransform().SetLocalPosition({0, 2.8f, 0});
  sign.GetTransform().SetLocalScale(glm::vec3(0.008f));
  sign.AddComponent<Canvas>().worldSpace = true;
  sign.AddComponent<RectTransform>().sizeDelta = {300, 90};
  PanelWidgets::Picture(s, "Back", sign, {0.5f, 0.5f}, {0, 0}, {300, 90}, {0.16f, 0.18f, 0.32f, 0.9f}, "pill");
  Text& words = PanelWidgets::Caption(s, "Name", sign, {0, 0}, {280, 80}, "GYM", 56, {1.0f, 0.78f, 0.16f, 1});
  sign.AddComponent<PortalSign>().m_Text = &words;

  SceneObject& way = s.CreateObject("Way", &root);
  auto& trigger = way.AddComponent<Collider>();
  trigger.size = {2.4f, 1.0f};
  trigger.height = 2;
  trigger.center = {0, 1, 0};
  way.AddComponent<Portal>();
  s.CreateObject("Arrival", &root).GetTransform().SetLocalPosition({0, 0, 2.6f});
  return root;
}

SceneObject& Opener(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("PortalOpener", parent);
  root.AddComponent<PortalOpener>();
  return root;
}

SceneObject& Earnings(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("GymEarnings", parent);
  root.AddComponent<SaveableEntity>();
  root.AddComponent<GymEarnings>();
  return root;
}

}  // namespace

void GymLevels::RegisterPrefabs() {
  ComponentTypes::Register<PortalSign>();
  ComponentTypes::Register<PortalOpener>();
  ComponentTypes::Register<GymEarnings>();
  LevelFile::RegisterPrefab("PortalDoor", &PortalDoor);
  LevelFile::RegisterPrefab("PortalOpener", &Opener);
  LevelFile::RegisterPrefab("GymEarnings", &Earnings);
}
