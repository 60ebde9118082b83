/*
 * Builds the object trees of the game's core in code: each function creates objects in the given
 * scene, adds their components and wires the pointers between them. PersistentObjects holds the
 * loading screen, the fader and the audio objects, while GameSystems holds saving, the HUD, the
 * wallet and the game manager. The two trees meet through a lookup by path, so the persistent tree
 * has to exist before GameSystems runs for saving to get its fader. Within a tree, a component is
 * created before the ones that take its address.
 */
#include "content/CorePrefabs.h"
#include "content/prefabs/Localized.h"

#include "audio/AudioAssets.h"
#include "content/GameScenes.h"
#include "core/Fader.h"
#include "core/GameManager.h"
#include "core/LoadingController.h"
#include "core/PeristentObjectSpawner.h"
#include "core/Portal.h"
#include "core/SaveProgression.h"
#include "core/SaveableEntity.h"
#include "core/SavingSystem.h"
#include "core/SavingWrapper.h"
#include "core/SceneLoader.h"
#include "core/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widgets.h"

namespace {

// Anchors are fractions of the parent. Equal anchors pin a rectangle of the given size to one
// point; anchors {0, 0} to {1, 1} stretch it with the parent, and the size is then added to the
// parent's, so {0, 0} matches it exactly.
RectTransform& Rect(SceneObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pos, glm::vec2 size) {
  return RectTransform::AddTo(o, anchorMin, anchorMax, pos, size);
}

// Returns the image so that a caller can set more on it, as the loading bar does to make its fill
// partial.
Image& Picture(SceneObject& o, const char* sprite, glm::vec4 color) {
  auto& image = o.AddComponent<Image>();
  image.sprite = sprite;
  image.color = color;
  return image;
}

// The loading screen: a logo, a bar that fills, and the little character riding along it.
SceneObject& LoadingScreen(Scene& scene, SceneObject& parent) {
  SceneObject& o = scene.CreateObject("SceneLoader", &parent);
  auto& canvas = o.AddComponent<Canvas>();
  // Below the fader's 200, so a fade also covers the loading screen.
  canvas.sortingOrder = 100;
  Rect(o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& panel = scene.CreateObject("LoadingPanel", &o);
  Rect(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Picture(panel, "square", {0.16f, 0.62f, 0.96f, 1});
  SceneObject& logo = scene.CreateObject("Logo", &o);
  Rect(logo, {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {900, 260});
  auto& title = logo.AddComponent<Text>();
  Localized(title, "loading.title");
  title.fontSize = 190;
  SceneObject& tagline = scene.CreateObject("Tagline", &logo);
  Rect(tagline, {0.5f, 0}, {0.5f, 0}, {0, -40}, {900, 80});
  auto& tag = tagline.AddComponent<Text>();
  Localized(tag, "loading.tagline");
  tag.fontSize = 60;
  tag.color = {1, 1, 1, 0.85f};
  SceneObject& bar = scene.CreateObject("Bar", &o);
  Rect(bar, {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {760, 56});
  Picture(bar, "pill", {1, 1, 1, 0.3f});
  // The fill covers the bar exactly; the icon rides along the fill's width.
  SceneObject& fill = scene.CreateObject("Fill", &bar);
  Rect(fill, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 56});
  auto& fillImage = Picture(fill, "pill", {1, 0.84f, 0.2f, 1});
  // The rectangle keeps its full 760 width; progress shows through fillAmount alone, which starts
  // empty at 0.
  fillImage.filled = true;
  fillImage.fillAmount = 0;
  SceneObject& fatty = scene.CreateObject("Fatty", &bar);
  // Starts at the bar's left end: the bar is 760 wide and anchored at its centre, so its left edge
  // is at -380. At height 78 the icon's lower edge is 78 - 48 = 30, just above the bar's top edge
  // at 28. A change of the bar's size has to be carried over here and to the fill.
  auto& fattyRect = Rect(fatty, {0.5f, 0.5f}, {0.5f, 0.5f}, {-380, 78}, {96, 96});
  Picture(fatty, "circle", {1, 0.55f, 0.25f, 1});
  SceneObject& face = scene.CreateObject("Face", &fatty);
  Rect(face, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  face.AddComponent<Text>().text = "^_^";

  auto& loader = o.AddComponent<SceneLoader>();
  loader.canvas = &canvas;
  loader.fillImage = &fillImage;
  loader.m_Fatty = &fattyRect;
  loader.logo = &logo;
  loader.loadingPanel = &panel;
  return o;
}

SceneObject& ScreenFader(Scene& scene, SceneObject& parent) {
  SceneObject& o = scene.CreateObject("Fader", &parent);
  o.AddComponent<Canvas>().sortingOrder = 200;
  // A square cover reaching past every edge of the screen, the strip kept for the banner included:
  // a covered screen shows nothing of the scene changing behind it.
  Rect(o, {0, 0}, {1, 1}, {0, 0}, {240, 240});
  Picture(o, "square", {0, 0, 0, 1});
  auto& group = o.AddComponent<CanvasGroup>();
  // Starts fully transparent and lets touches through, so the cover does not block the screen
  // until a fade begins.
  group.alpha = 0;
  group.blocksRaycasts = false;
  o.AddComponent<Fader>();
  return o;
}

}  // namespace

SceneObject& CorePrefabs::Portal(Scene& scene, SceneObject* parent) {
  SceneObject& o = scene.CreateObject("Portal", parent);
  auto& trigger = o.AddComponent<Collider>();
  trigger.size = {1.5f, 1.5f};
  trigger.center = {0, 1, 0};
  // The leading :: is needed: inside this function the plain name Portal means the function
  // itself, not the component.
  o.AddComponent<::Portal>();
  return o;
}

SceneObject* CorePrefabs::PersistentObjects(Scene& scene) {
  SceneObject& root = scene.CreateObject("PersistentObjects");
  LoadingScreen(scene, root);
  ScreenFader(scene, root);
  // The sound bank and the music live for the whole run.
  AudioAssets::CreateAudioObjects(scene).SetParent(&root, false);
  return &root;
}

SceneObject* CorePrefabs::LoadingScene(Scene& scene) {
  SceneObject& root = scene.CreateObject("Loading");
  // Hands over the function's address and does not call it, so the persistent objects are not
  // built here but when the spawner uses it.
  root.AddComponent<PeristentObjectSpawner>().persistentObjectPrefab = &CorePrefabs::PersistentObjects;
  scene.CreateObject("LoadingController", &root).AddComponent<LoadingController>();
  return &root;
}

SceneObject* CorePrefabs::GameSystems(Scene& scene) {
  Engine& engine = scene.GetEngine();
  SceneObject& root = scene.CreateObject("Systems");

  SceneObject& save = scene.CreateObject("SaveSystem", &root);
  save.AddComponent<SavingSystem>();
  auto& wrapper = save.AddComponent<SavingWrapper>();
  // The path must match the names given in PersistentObjects and ScreenFader. When no such object
  // is found, m_Fader keeps its default and the rest of the systems are still built.
  if (SceneObject* fader = engine.Find("PersistentObjects/Fader")) wrapper.m_Fader = fader->GetComponent<Fader>();

  SceneObject& hud = scene.CreateObject("HUD", &root);
  hud.AddComponent<Canvas>();
  Rect(hud, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& coins = scene.CreateObject("Coins", &hud);
  Rect(coins, {0.5f, 1}, {0.5f, 1}, {0, -90}, {360, 96});
  Picture(coins, "pill", {0.1f, 0.12f, 0.25f, 0.85f});
  SceneObject& coinText = scene.CreateObject("CoinText", &coins);
  Rect(coinText, {0, 0}, {1, 1}, {48, 0}, {0, 0});  // right of the coin at the pill's left end
  auto& text = coinText.AddComponent<Text>();
  text.text = "0";
  text.fontSize = 56;
  auto& ui = hud.AddComponent<UIManager>();
  ui.m_MoneyText = &text;

  // The floating stick the player walks with; its enabled flag is the movement lock.
  scene.CreateObject("Joystick", &hud).AddComponent<Joystick>();

  SceneObject& walletObject = scene.CreateObject("Wallet", &root);
  auto& walletEntity = walletObject.AddComponent<SaveableEntity>();
  // A fixed identifier from GameScenes, the same each time the systems are built; the wallet and
  // the game manager each use their own constant.
  walletEntity.SetUniqueIdentifier(GameScenes::kWalletId);
  auto& wallet = walletObject.AddComponent<SaveProgression>();
  wallet.m_UIManager = &ui;
  wallet.m_SavingWrapper = &wrapper;
  wallet.m_SaveableEntity = &walletEntity;

  SceneObject& gmObject = scene.CreateObject("GameManager", &root);
  auto& gmEntity = gmObject.AddComponent<SaveableEntity>();
  gmEntity.SetUniqueIdentifier(GameScenes::kGameManagerId);
  auto& gm = gmObject.AddComponent<GameManager>();
  gm.m_UIManager = &ui;
  // The game manager comes last because it points at the UI, the wallet and the saving wrapper
  // made above. It shares the same UIManager and SavingWrapper with the wallet.
  gm.m_SaveProgression = &wallet;
  gm.m_SavingWrapper = &wrapper;
  gm.m_SaveableEntity = &gmEntity;
  return &root;
}
