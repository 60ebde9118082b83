/*
 * Builds the canvas with the settings button and the options, developer and music windows, and
 * wires their widgets to the components that drive them. Panels creates the canvas and its
 * controllers first; the window builders then make their objects, store pointers to them in those
 * controllers and leave the windows inactive. Small helpers give the windows their common rows,
 * ribbons, buttons and shadows, with each shadow made before the face that covers it. Palettes are
 * not part of the build: UsePalettes hands them to the finished panels afterwards.
 */
#include "content/prefabs/PanelPrefabs.h"

#include <string>

#include "audio/DynamicMusicSystem.h"
#include "audio/UiPanelSounds.h"
#include "content/ComponentTypes.h"
#include "content/LevelFile.h"
#include "content/prefabs/PanelPalettes.h"
#include "content/prefabs/PanelSounds.h"
#include "content/prefabs/PanelWidgets.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Widgets.h"
#include "player/ButtonController.h"
#include "player/DebugPanel.h"
#include "player/LosePanel.h"
#include "player/OptionPanel.h"
#include "player/PalleteColorChange.h"
#include "player/SettingButton.h"
#include "player/SimpleScreenshot.h"
#include "player/StatusTextFetcher.h"
#include "player/UIButtonScaleAnim.h"
#include "player/UIEnviromentCornersImage.h"
#include "player/VictoryPanel.h"
#include "content/prefabs/Localized.h"
#include "publisher/Orvale.h"

using namespace PanelWidgets;
namespace C = PanelWidgets::Colors;

namespace {
constexpr int kSortingOrder = 50;  // over the HUD, under the loading screen and the fader

void AddPanelSounds(SceneObject& o) {
  auto& sounds = o.AddComponent<UiPanelSounds>();
  sounds.uiOpenSound = PanelSounds::Open();
  sounds.uiCloseSound = PanelSounds::Close();
}

// The panels' buttons share one press feel: a quick shrink while held, back when let go.
Button& Pressable(SceneObject& o) {
  auto& button = o.AddComponent<Button>();
  o.AddComponent<UIButtonScaleAnim>();
  return button;
}

// The round settings button at the top right of the HUD.
Button& SettingsButton(Scene& s, SceneObject& root) {
  // The same size as the button but 8 units lower, so only a rim shows below. It is a sibling of
  // the button, not a child, and so stays still while the pressed face shrinks.
  Picture(s, "SettingsShadow", root, {1, 1}, {-96, -104}, {132, 132}, C::kShadow, "circle");
  Image& face = Picture(s, "SettingsButton", root, {1, 1}, {-96, -96}, {132, 132}, C::kWhite, "circle");
  SceneObject& button = face.Object();
  Picture(s, "Ring", button, {0.5f, 0.5f}, {0, 0}, {112, 112}, C::kRow, "circle");
  SceneObject& icon = Box(s, "Gear", button, {0.5f, 0.5f}, {0, 0}, {100, 100});
  // The second colour is that of the ring behind the gear, just as the phone icon is given the
  // colour of its badge.
  GearIcon(s, icon, C::kInk, C::kRow);
  button.AddComponent<SettingButton>();
  return Pressable(button);
}

// One row of the options window: an icon, its name and a sliding switch.
Button& SwitchRow(Scene& s, SceneObject& window, const std::string& name, const char* caption, float y,
                  glm::vec4 iconColor, void (*icon)(Scene&, SceneObject&, glm::vec4)) {
  // The row's name is the prefix of its parts: "Sound" gives "SoundRow", "SoundWell" and
  // "SoundButton".
  SceneObject& row = Picture(s, name + "Row", window, {0.5f, 0.5f}, {0, y}, {640, 124}, C::kWhite, "").Object();
  Picture(s, "IconShadow", row, {0.5f, 0.5f}, {-240, -5}, {96, 96}, C::kShadow, "circle");
  SceneObject& badge = Picture(s, "Icon", row, {0.5f, 0.5f}, {-240, 0}, {96, 96}, iconColor, "circle").Object();
  icon(s, badge, C::kWhite);
  // The caption starts empty; the localisation component fills it from the key when the widget
  // starts.
  Localized(Caption(s, "Name", row, {-44, 0}, {260, 80}, "", 46, C::kInk, Text::Align::Left), caption);
  Picture(s, name + "Well", row, {0.5f, 0.5f}, {205, -4}, {184, 88}, C::kShadow, "pill");
  SceneObject& track = Picture(s, name + "Button", row, {0.5f, 0.5f}, {205, 0}, {184, 88}, C::kGreen, "pill").Object();
  // The ON/OFF word keeps a clear gap to the knob on the other half; a long word is drawn smaller.
  Caption(s, "State", track, {-42, 0}, {76, 60}, Orvale::GetLocalizedText("options.on"), 32, C::kWhite);
  // The row is built in its on state, green with the knob at the right. The knob covers 10 to 82
  // of a track that reaches from -92 to 92, and the word covers -80 to -4, which leaves 14 units
  // between them.
  SceneObject& knob = Picture(s, "Knob", track, {0.5f, 0.5f}, {46, 0}, {72, 72}, C::kWhite, "circle").Object();
  Picture(s, "KnobDot", knob, {0.5f, 0.5f}, {0, 0}, {26, 26}, C::kRow, "circle");
  return Pressable(track);
}

// The coloured ribbon with the window's title, standing over the window's top edge.
void TitleRibbon(Scene& s, SceneObject& window, const char* title, float y, glm::vec4 color) {
  // The callers pass half the window's height as y, such as 410 for a window 820 high, which
  // centres the ribbon on the top edge.
  Image& ribbon = RaisedFace(s, "Ribbon", window, {0, y}, {520, 124}, color, "pill", 10);
  Localized(Caption(s, "Title", ribbon.Object(), {0, 2}, {500, 110}, "", 62, C::kWhite), title);
}

// The position is the button's centre, measured from the window's centre. At {352, 380} in the 760
// by 820 options window, the circle reaches 404 and 432, so it overhangs the corner by 24 and 22
// units.
Button& CloseButton(Scene& s, SceneObject& window, glm::vec2 at) {
  Image& face = RaisedFace(s, "Close", window, at, {104, 104}, C::kCoral, "circle", 8);
  Caption(s, "X", face.Object(), {0, 2}, {90, 90}, "X", 52, C::kWhite);
  return Pressable(face.Object());
}

void OptionsWindow(Scene& s, SceneObject& root, OptionPanel& panel) {
  // The dim is a sibling of the window, not its parent, so it can be faded through its own
  // CanvasGroup without fading the window. It is made first to lie behind it.
  SceneObject& dim = Fill(s, "OptionsBackground", root);
  dim.AddComponent<Image>().color = {0.07f, 0.08f, 0.2f, 0.62f};
  dim.GetComponent<Image>()->sprite = "square";
  auto& group = dim.AddComponent<CanvasGroup>();
  dim.SetActive(false);

  SceneObject& window = Box(s, "OptionsWindow", root, {0.5f, 0.5f}, {0, -30}, {760, 820});
  AddPanelSounds(window);
  Picture(s, "Shadow", window, {0.5f, 0.5f}, {0, -18}, {740, 820}, C::kShadow, "");
  RoundedRect(s, "Face", window, {0, 0}, {760, 820}, C::kWhite, 56);
  RoundedRect(s, "Inset", window, {0, -36}, {704, 660}, {0.91f, 0.93f, 0.99f, 1}, 40);
  TitleRibbon(s, window, "options.title", 410, C::kBlue);
  Button& close = CloseButton(s, window, {352, 380});
  // The rows are 138 units apart and 124 high, which leaves gaps of 14. The last one ends at -264,
  // exactly where the anti-aliasing note begins, so a further row needs the note and the footer
  // moved and a taller window.
  Button& sound = SwitchRow(s, window, "Sound", "options.sound", 212, C::kBlue, &SpeakerIcon);
  Button& music = SwitchRow(s, window, "Music", "options.music", 74, C::kPurple, &NoteIcon);
  // PhoneIcon takes a second colour, while SwitchRow accepts a plain function pointer with only
  // one. The lambda fills in the other and must capture nothing, or it would no longer convert to
  // that pointer.
  Button& haptic = SwitchRow(s, window, "Haptic", "options.vibration", -64, C::kYellow,
                             [](Scene& sc, SceneObject& p, glm::vec4 c) { PhoneIcon(sc, p, c, C::kYellow); });
  // Anti-aliasing's icon: the stair steps of an edge drawn without it.
  Button& antiAliasing = SwitchRow(s, window, "AntiAliasing", "options.antialiasing", -202, C::kGreen,
                                   [](Scene& sc, SceneObject& p, glm::vec4 c) {
                                     // Three squares of 18 units at -16, 0 and 16 on both axes,
                                     // overlapping by 2 so that they read as one staircase.
                                     for (int k = -1; k <= 1; ++k)
                                       Picture(sc, "Step", p, {0.5f, 0.5f}, {16.0f * k, 16.0f * k}, {18, 18}, c, "square");
                                   });
  // This text gets no key, unlike the footer below it: it stays empty until it is written through
  // the pointer the panel receives.
  Text& note = Caption(s, "AntiAliasingNote", window, {0, -284}, {700, 40}, "", 26, C::kSoftInk);
  Localized(Caption(s, "Footer", window, {0, -336}, {700, 56}, "", 30, C::kSoftInk), "options.footer");
  window.SetActive(false);

  // How a switch looks on and off; never shown themselves.
  Image& on = Picture(s, "SwitchOn", root, {0.5f, 0.5f}, {0, 0}, {1, 1}, C::kGreen, "pill");
  Image& off = Picture(s, "SwitchOff", root, {0.5f, 0.5f}, {0, 0}, {1, 1}, C::kOff, "pill");
  on.Object().SetActive(false);
  off.Object().SetActive(false);

  // The panel sits on the root, which stays active, so it is there to open a window that starts
  // inactive. All these widgets live under the same root.
  panel.m_OptionPanel = &window;
  panel.m_Background = &group;
  panel.m_SoundButton = &sound;
  panel.m_MusicButton = &music;
  panel.m_HapticButton = &haptic;
  panel.m_AntiAliasingButton = &antiAliasing;
  panel.m_AntiAliasingNote = &note;
  panel.m_ButtonOnSprite = &on;
  panel.m_ButtonOffSprite = &off;
  panel.m_CloseButton = &close;
}

// A wide developer button with a soft shadow; its face is recoloured by its switch.
Button& DeveloperButton(Scene& s, SceneObject& window, const std::string& name, float y, glm::vec4 color,
                        const char* caption, Text** text) {
  Picture(s, name + "Shadow", window, {0.5f, 0.5f}, {0, y - 9}, {600, 100}, {0, 0, 0, 0.3f}, "pill");
  SceneObject& face = Picture(s, name, window, {0.5f, 0.5f}, {0, y}, {600, 100}, color, "pill").Object();
  Picture(s, "Shine", face, {0.5f, 0.5f}, {0, 20}, {540, 30}, {1, 1, 1, 0.14f}, "pill");
  // A button whose panel writes its state text starts with it looked up; the others keep their key.
  Text& t = Caption(s, "Text", face, {0, 0}, {600, 100}, Orvale::GetLocalizedText(caption), 42, C::kWhite);
  // A state text must not get a localisation component, because that would look its key up again
  // when the widget starts and could replace the state already written.
  if (!text) Localized(t, caption);
  if (text) *text = &t;
  return Pressable(face);
}

// The music demonstration: the sequencer's status, a button per section, the stinger and stop/fade.
SceneObject& MusicWindow(Scene& s, SceneObject& root, Button*& close) {
  // The slots form two columns and two rows: 0 and 1 at y 90, 2 and 3 at y -30. The position
  // formula knows only these two rows, so a fifth slot would land on top of slot 2.
  constexpr int kSectionSlots = 4;
  SceneObject& window = Box(s, "MusicWindow", root, {0.5f, 0.5f}, {0, -30}, {760, 760});
  AddPanelSounds(window);
  Picture(s, "Shadow", window, {0.5f, 0.5f}, {0, -18}, {740, 760}, {0, 0, 0, 0.32f}, "");
  RoundedRect(s, "Face", window, {0, 0}, {760, 760}, {0.13f, 0.15f, 0.28f, 1}, 56);
  RoundedRect(s, "Inset", window, {0, -36}, {704, 600}, {0.18f, 0.2f, 0.36f, 1}, 40);
  TitleRibbon(s, window, "options.music", 380, C::kPurple);
  // Handed back through the reference parameter, because the developer panel, not this window,
  // holds the close button.
  close = &CloseButton(s, window, {352, 350});
  // This component and the ButtonController sit on the window itself, so they become inactive with
  // it, unlike the option and developer controllers on the root.
  auto& status = window.AddComponent<StatusTextFetcher>();
  status.m_Text = &Caption(s, "Status", window, {0, 210}, {680, 110}, "", 28, {0.86f, 0.88f, 1, 1});
  auto& buttons = window.AddComponent<ButtonController>();
  for (int i = 0; i < kSectionSlots; ++i) {
    const glm::vec2 at{i % 2 == 0 ? -165.0f : 165.0f, i < 2 ? 90.0f : -30.0f};
    // The button with its shadow, so that a spare one hides whole.
    SceneObject& slot = Box(s, "Section" + std::to_string(i), window, {0.5f, 0.5f}, at, {310, 96});
    Picture(s, "Shadow", slot, {0.5f, 0.5f}, {0, -8}, {310, 96}, {0, 0, 0, 0.3f}, "pill");
    SceneObject& face = Picture(s, "Face", slot, {0.5f, 0.5f}, {0, 0}, {310, 96}, C::kBlue, "pill").Object();
    // Text and button are added in the same pass, so one index means the same slot in both lists.
    buttons.m_SectionTexts.emplace_back(&Caption(s, "Text", face, {0, 0}, {300, 90}, "", 38, C::kWhite));
    buttons.m_SectionButtons.emplace_back(&slot.AddComponent<Button>());
  }
  buttons.m_StingerButton = &DeveloperButton(s, window, "Stinger", -150, C::kYellow, "music.next_with_stinger", nullptr);
  Text* stop = nullptr;
  // The stop button's text is handed to the controller, so it is requested here; the stinger
  // passes null and keeps its fixed wording.
  buttons.m_StopButton = &DeveloperButton(s, window, "Stop", -270, C::kCoral, "music.fade_out", &stop);
  buttons.m_StopText = stop;
  window.SetActive(false);
  return window;
}

void DeveloperWindow(Scene& s, SceneObject& root, DebugPanel& panel) {
  SceneObject& window = Box(s, "DeveloperWindow", root, {0.5f, 0.5f}, {0, -30}, {720, 820});
  AddPanelSounds(window);
  Picture(s, "Shadow", window, {0.5f, 0.5f}, {0, -18}, {700, 820}, {0, 0, 0, 0.32f}, "");
  RoundedRect(s, "Face", window, {0, 0}, {720, 820}, {0.13f, 0.15f, 0.28f, 1}, 56);
  RoundedRect(s, "Inset", window, {0, -36}, {664, 660}, {0.18f, 0.2f, 0.36f, 1}, 40);
  TitleRibbon(s, window, "developer.title", 410, C::kYellow);
  Localized(Caption(s, "Hint", window, {0, 260}, {640, 50}, "", 28, {0.72f, 0.75f, 0.92f, 1}), "developer.hint");
  Text* ads = nullptr;
  Text* speed = nullptr;
  // The first two buttons show a state, so their texts are collected for the panel. The captions
  // and colours given here are only the starting look.
  Button& adsButton = DeveloperButton(s, window, "NoAds", 164, C::kGreen, "developer.ads_on", &ads);
  Button& speedButton = DeveloperButton(s, window, "ProjectSpeed", 34, C::kCoral, "developer.fast_off", &speed);
  Button& palette = DeveloperButton(s, window, "Pallete", -96, C::kPurple, "developer.next_palette", nullptr);
  // Fits in the wider gap between the palette button, which ends at -146, and the music button,
  // which begins at -230.
  Text& number = Caption(s, "PalleteNumber", window, {0, -188}, {640, 50}, "", 28, {0.72f, 0.75f, 0.92f, 1});
  Button& music = DeveloperButton(s, window, "Music", -280, C::kBlue, "options.music", nullptr);
  window.SetActive(false);
  // Filled in while MusicWindow runs, so it may be read only after that call. The music window is
  // made under the root, not inside this one, and can therefore stay open when the developer
  // window is hidden.
  Button* closeMusic = nullptr;
  panel.m_MusicWindow = &MusicWindow(s, root, closeMusic);
  panel.m_ButtonMusic = &music;
  panel.m_ButtonMusicClose = closeMusic;

  panel.m_ButtonNoAds = &adsButton;
  panel.m_TextNoAds = ads;
  panel.m_ButtonIncreaseProjectSpeed = &speedButton;
  panel.m_IncreaseProjectSpeedText = speed;
  panel.m_ButtonChangePallete = &palette;
  panel.m_Panel = &window;
  panel.m_PalleteText = &number;
}
}  // namespace

SceneObject& PanelPrefabs::Panels(Scene& scene, SceneObject* parent) {
  SceneObject& root = scene.CreateObject(kPanels, parent);
  root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
  auto& rect = root.AddComponent<RectTransform>();
  // Anchors at opposite corners with no extra size stretch the root over the whole canvas, so the
  // settings button's {1, 1} anchor means the screen's top right corner.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  // Both controllers must exist before the windows are built, since the builders write into their
  // fields.
  auto& options = root.AddComponent<OptionPanel>();
  auto& developer = root.AddComponent<DebugPanel>();
  root.AddComponent<PalleteColorChange>();
  root.AddComponent<SimpleScreenshot>();
  // Made before the windows, so that the dim and the windows lie over it when they open.
  options.m_SettingButton = &SettingsButton(scene, root);
  OptionsWindow(scene, root, options);
  DeveloperWindow(scene, root, developer);
  return root;
}

// Derives the variants from the materials' current main textures, so it should run while those
// still show the gym as built. A missing material is passed on as a null texture.
void PanelPrefabs::UsePalettes(SceneObject& panels, std::shared_ptr<Material> palette,
                               std::shared_ptr<Material> ground) {
  UsePalettes(panels, palette, ground,
              PanelPalettes::Variants(palette ? palette->MainTexture() : nullptr,
                                      ground ? ground->MainTexture() : nullptr));
}

void PanelPrefabs::UsePalettes(SceneObject& panels, std::shared_ptr<Material> palette,
                               std::shared_ptr<Material> ground, const std::vector<Textures>& palettes) {
  // Both components get the same materials and the same list, so an index picks the same palette
  // in either. One that is absent from the object is skipped.
  if (auto* developer = panels.GetComponent<DebugPanel>()) {
    developer->m_ColorPalateMaterial = palette;
    developer->m_GroundMaterial = ground;
    developer->m_Textures = palettes;
  }
  if (auto* remote = panels.GetComponent<PalleteColorChange>()) {
    remote->m_ColorPalateMaterial = palette;
    remote->m_GroundMaterial = ground;
    remote->m_Textures = palettes;
  }
}

// The lambda spells out its return type because a deduced one would drop the reference and try to
// return the SceneObject by value.
void RegisterPanelPrefabs() {
  LevelFile::RegisterPrefab(PanelPrefabs::kPanels,
                            [](Scene& s, SceneObject* parent) -> SceneObject& { return PanelPrefabs::Panels(s, parent); });
  ComponentTypes::Register<OptionPanel>();
  ComponentTypes::Register<DebugPanel>();
  ComponentTypes::Register<PalleteColorChange>();
  ComponentTypes::Register<SimpleScreenshot>();
  ComponentTypes::Register<StatusTextFetcher>();
  ComponentTypes::Register<ButtonController>();
  ComponentTypes::Register<UIButtonScaleAnim>();
  ComponentTypes::Register<UIEnviromentCornersImage>();
  ComponentTypes::Register<SettingButton>();
  // The victory and lose panels are registered here as component types, although Panels does not
  // create them.
  ComponentTypes::Register<VictoryPanel>();
  ComponentTypes::Register<LosePanel>();
}
