/*
 * Builds the consent window in code and records the player's acceptance. getInstance creates the
 * object tree in the persistent scene, inactive, and returns the same popup from then on.
 * ShowPopup switches it on, and a click on the button leads to ClickAccept, which passes the
 * consent on and hides the window. The tree is kept for another showing; destroying it clears the
 * static pointer, so the next getInstance builds a new one.
 */
#include "publisher/GdprPopup.h"

#include "platform/ads/AdSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Widgets.h"
#include "publisher/GdprManager.h"
#include "publisher/OrvaleAds.h"
#include "publisher/OrvaleLocalization.h"

namespace {

RectTransform& Rect(SceneObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
  return RectTransform::AddTo(o, anchorMin, anchorMax, position, size);
}

// A text of the popup in the player's language, looked up by its key.
Text& Label(SceneObject& o, const char* key, float size, glm::vec4 color) {
  auto& t = o.AddComponent<Text>();
  // The key is resolved once, while the window is built; the widget keeps the resulting text, not
  // the key.
  t.text = OrvaleLocalization::GetLocalizedText(key);
  t.fontSize = size;
  t.color = color;
  return t;
}

}  // namespace

GdprPopup* GdprPopup::getInstance() {
  if (instance) return instance;
  Engine* engine = Engine::Current();
  // Without a running engine there is no scene to build in, so callers must be ready for null.
  if (!engine) return nullptr;
  Scene& scene = engine->PersistentScene();
  SceneObject& root = scene.CreateObject("GdprPopup");
  root.SetActive(false);  // shown by ShowPopup only
  root.AddComponent<Canvas>().sortingOrder = 900;
  Rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  root.AddComponent<CanvasGroup>();
  SceneObject& dimmer = scene.CreateObject("Dim", &root);
  Rect(dimmer, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& dim = dimmer.AddComponent<Image>();
  dim.sprite = "square";
  dim.color = {0, 0, 0, 0.6f};

  SceneObject& panel = scene.CreateObject("Panel", &root);
  Rect(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 900});
  auto& back = panel.AddComponent<Image>();
  back.sprite = "pill";
  back.color = {1, 1, 1, 1};
  SceneObject& title = scene.CreateObject("Title", &panel);
  // The title is anchored to the panel's top edge, hence the negative offset; the button is
  // anchored to the bottom edge and has a positive one.
  Rect(title, {0.5f, 1}, {0.5f, 1}, {0, -110}, {820, 100});
  Label(title, "consent.title", 72, {0.12f, 0.14f, 0.2f, 1});
  SceneObject& body = scene.CreateObject("Body", &panel);
  Rect(body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {820, 420});
  Label(body, "consent.text", 40, {0.2f, 0.22f, 0.28f, 1});
  SceneObject& accept = scene.CreateObject("AcceptButton", &panel);
  Rect(accept, {0.5f, 0}, {0.5f, 0}, {0, 140}, {520, 150});
  auto& face = accept.AddComponent<Image>();
  face.sprite = "pill";
  face.color = {0.16f, 0.62f, 0.96f, 1};
  SceneObject& acceptText = scene.CreateObject("Text", &accept);
  Rect(acceptText, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Label(acceptText, "consent.accept", 60, {1, 1, 1, 1});
  Button& button = accept.AddComponent<Button>();

  GdprPopup& popup = root.AddComponent<GdprPopup>();
  popup.m_Accept = &button;
  // The handler captures the popup by reference, and its subscription is a member of that same
  // popup, which ties the two lifetimes together.
  popup.m_Click = button.onClick.Subscribe([&popup] { popup.ClickAccept(); });
  instance = &popup;
  engine->Place(root);
  return instance;
}

void GdprPopup::OnDestroyed() {
  // The test matters after Reset and a rebuild: an older popup destroyed late must not clear the
  // pointer to the newer one.
  if (instance == this) instance = nullptr;
}

void GdprPopup::ShowPopup() {
  Log::Info("Asking the player for advertising consent.");
  Object().SetActive(true);
}

bool GdprPopup::IsShowing() const { return Object().ActiveInHierarchy(); }

// Records acceptance only. A window left unanswered stores nothing from here.
void GdprPopup::ClickAccept() {
  // The one time the SDK hears of the consent: it keeps it for later launches itself.
  AdSdk::Get().SetHasUserConsent(true);
  OrvaleAds::sdkConsentGiven = true;
  GdprManager::SaveGDPRConsent(true);
  Object().SetActive(false);
}
