/*
 * Assembles the staff side of a level: the three worker characters, the panel where they are hired
 * and raised, and the office zone for upgrades. A worker starts as a shared character in its
 * level-1 look, then gets its own component wired to the body, the level data, the save entity and
 * the confetti; the trainer and the plumber also get a walker. The panel builds one row per
 * requested worker and links row and panel to each other. StaffKit supplies the looks and work
 * values, so characters and portraits agree on colours. The registration at the end must run
 * before a level can place these prefabs by name.
 */
#include "content/prefabs/StaffPrefabs.h"
#include "content/prefabs/DecorKit.h"
#include "content/prefabs/Localized.h"

#include <cctype>
#include <string>
#include <vector>

#include "content/ComponentTypes.h"
#include "content/LevelFile.h"
#include "content/prefabs/FaceKit.h"
#include "content/prefabs/GrowthKit.h"
#include "content/prefabs/StaffKit.h"
#include "content/prefabs/VisitKit.h"
#include "core/SaveProgression.h"
#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "customers/AiMover.h"
#include "customers/AiSpeechPopUpHolder.h"
#include "economy/FixedRotation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Widgets.h"
#include "player/CameraTransition.h"
#include "player/SetSprite.h"
#include "player/UIButtonScaleAnim.h"
#include "staff/GymUpgrade.h"
#include "staff/GymUpgradeManager.h"
#include "staff/PlumberAiController.h"
#include "staff/Receptionist.h"
#include "staff/TrainerAiController.h"
#include "staff/UpgradePanel.h"
#include "staff/WorkerUpgrade.h"

namespace StaffPrefabs {
namespace {
using StaffKit::Worker;
using VisitKit::Color;
using VisitKit::Panel;
using VisitKit::Words;

const glm::vec4 kInk = Color(40, 44, 80);
const glm::vec4 kCard = Color(244, 246, 255);
const glm::vec4 kSlot = Color(214, 218, 236);
const glm::vec4 kGreen = Color(72, 200, 130);
const glm::vec4 kGoldColour = Color(255, 196, 40);

// ---- the workers ----

struct Body {
  // Plain pointers into the scene, handed from Character to the builder that adds the worker's
  // component; nothing here owns them.
  SceneObject* root;
  MeshRenderer* renderer;
  Animator* animator;
};

// A worker's character: its saved entity, its animated body in its level-1 look, ready for its
// own component.
Body Character(Scene& s, SceneObject* parent, const char* name, const WorkerStatsPtr& stats, int hairCut = 0,
               glm::vec4 hairColour = glm::vec4(1)) {
  // The object's name is also the base of its save id: "Trainer" becomes "worker.trainer".
  // Renaming a worker therefore changes the id its progress is saved under, and two characters
  // with the same name would share one.
  SceneObject& o = s.CreateObject(name, parent);
  std::string id = std::string("worker.") + name;
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  o.AddComponent<SaveableEntity>().SetUniqueIdentifier(id);
  auto& animator = o.AddComponent<Animator>();
  animator.SetController(StaffKit::WorkerController());
  // The stats must hold at least one level, since front() on an empty list is undefined.
  const WorkerStat& first = stats->m_WorkerStats.front();
  // The name must stay "Body": the clips of the shared graph find the object to move by it, below
  // the Animator on the root.
  SceneObject& body = s.CreateObject("Body", &o);
  // The mesh and texture are shared with the level data, but the material is new for each
  // character, so changing it on one worker leaves the others alone.
  auto& renderer = body.AddComponent<MeshRenderer>(first.m_MeshWorker, std::make_shared<Material>(first.m_WorkerTexture));
  renderer.shadowSize = 0.8f;
  FaceKit::AddFace(s, body, FaceKit::Expression::Calm);
  // Cut 0 means no hair; the trainer is built that way by leaving out the argument.
  if (hairCut != 0) FaceKit::AddHair(s, body, hairCut, hairColour);
  return {&o, &renderer, &animator};
}

// The confetti shown when a worker is hired or raised.
ParticleEmitter& Confetti(Scene& s, SceneObject& parent, bool templateOnly) {
  // Used in two ways. With templateOnly the object is switched off and set to play on start, so it
  // stays silent until a copy is made and activated. Without it the object is active but does not
  // start by itself, and its owner has to play the burst.
  SceneObject& o = VisitKit::Point(s, "UnlockParticals", &parent, {0, 1.2f, 0});
  auto& p = o.AddComponent<ParticleEmitter>(ParticleEmitter::Preset::Confetti);
  p.mode = ParticleEmitter::Mode::Burst;
  p.burstCount = 40;
  p.playOnStart = templateOnly;  // a template's copies play as they appear
  if (templateOnly) o.SetActive(false);
  return p;
}

// Adds the agent and the mover that drives it, and gives the mover the animator too, so that
// movement and animation can be kept in step. Call it before WalkingWorker, which needs the mover
// it returns.
AiMover& Walker(SceneObject& o, Animator& animator) {
  auto& agent = o.AddComponent<NavAgent>();
  agent.radius = 0.3f;
  agent.speed = 3.5f;
  auto& mover = o.AddComponent<AiMover>();
  mover.m_NavMeshAgent = &agent;
  mover.m_Animator = &animator;
  return mover;
}

// A worker who walks to its work (the trainer, the plumber): its component on the character, wired
// to the body, the level data, the walker's parts, its save entity and the confetti its copies play.
template <class W>
W& WalkingWorker(Scene& s, Body& b, const WorkerStatsPtr& stats, AiMover& mover) {
  // W can be any component that has the six members set below; a missing one is a compile error
  // here. The confetti is passed as an object rather than an emitter, because these workers use it
  // as a template to copy.
  auto& w = b.root->AddComponent<W>();
  w.m_MeshRender = b.renderer;
  w.m_WorkerStat = stats;
  w.m_UnlockParticals = &Confetti(s, *b.root, true).Object();
  w.m_Animator = b.animator;
  w.m_AiMover = &mover;
  w.m_Saveable = b.root->GetComponent<SaveableEntity>();
  return w;
}

// Takes a localisation key, not finished text: the words are created empty and filled through
// Localized. The bubble is built switched off, ready for the holder to show.
SceneObject& Bubble(Scene& s, SceneObject& holder, const std::string& words) {
  SceneObject& root = s.CreateObject("Bubble", &holder);
  SceneObject& c = VisitKit::WorldCanvas(s, "Canvas", &root, {280, 90});
  Panel(s, "Back", c, {0, 0}, {280, 90}, Color(255, 255, 255, 0.96f), "pill");
  // The bubble's lower edge is at -45 and this circle is centred at -44 with a radius of 13, so
  // about 12 units of it show below as the tail.
  Panel(s, "Tail", c, {-80, -44}, {26, 26}, Color(255, 255, 255, 0.96f), "circle");
  Localized(Words(s, "Words", c, {0, 0}, {260, 80}, "", 40, Color(238, 84, 98)), words);
  root.SetActive(false);
  return root;
}

// ---- the panel ----

// The worker's little figure in its portrait: one figure for all three, each dressed by hiding the
// parts that are not its own.
void PortraitFigure(Scene& s, SceneObject& portrait, Worker worker) {
  SceneObject& root = s.CreateObject("Figure", &portrait);
  auto& rt = root.AddComponent<RectTransform>();
  rt.sizeDelta = {150, 150};
  auto& figure = root.AddComponent<SkeletonAnimation>();
  struct Part {
    const char* slot;
    glm::vec2 at, size;
    glm::vec4 color;
    const char* sprite;
  };
  // Listed from back to front. The headset comes first so that the head, 78 wide, covers the
  // middle of its 96-wide disc and leaves a rim of 9 all round.
  const Part parts[] = {
      {"Headset", {0, 16}, {96, 96}, Color(30, 34, 48), "circle"},
      {"Shoulders", {0, -50}, {118, 58}, Color(250, 250, 252, 0.9f), "pill"},
      {"Head", {0, 14}, {78, 78}, Color(255, 214, 180), "circle"},
      {"Cap", {0, 48}, {84, 28}, Color(58, 72, 130), "pill"},
      {"HardHat", {0, 50}, {96, 38}, Color(255, 196, 40), "pill"},
      {"BowTie", {0, -28}, {40, 18}, Color(238, 84, 98), "pill"},
      {"Badge", {32, -50}, {22, 16}, Color(255, 196, 40), "rounded"},
      {"Whistle", {-22, -42}, {18, 18}, Color(176, 184, 204), "circle"},
  };
  for (const Part& p : parts) {
    SceneObject& o = Panel(s, p.slot, root, p.at, p.size, p.color, p.sprite);
    // The part's name serves both as the object's name and as the slot's name, so a part can be
    // reached either way.
    figure.AddSlot(p.slot, *o.GetComponent<Image>());
  }
  // The face is a child of the head, so the head must already exist when it is looked up. It has
  // no slot of its own.
  Words(s, "Face", *root.Find("Head"), {0, -2}, {78, 50}, "^_^", 30, kInk);
  auto& dress = root.AddComponent<SetSprite>();
  dress.skeletonAnim = &figure;
  switch (worker) {
    // These are the parts to hide, not to show: of the eight, the receptionist keeps the headset,
    // shoulders, head, bow tie and badge.
    case Worker::Receptionist: dress.spriteNames = {"Cap", "HardHat", "Whistle"}; break;
    case Worker::Trainer: dress.spriteNames = {"Headset", "Hat", "BowTie", "Badge"}; break;
    case Worker::Plumber: dress.spriteNames = {"Headset", "Cap", "BowTie", "Badge", "Whistle"}; break;
  }
}

// What differs between the rows of the panel. The three prices stand against the three level pips
// and the three portrait colours.
struct RowLook {
  const char* name;
  const char* title;  // localisation keys
  const char* job;
  Worker worker;
  std::vector<int> prices;
};

// The enum value is used directly as the index, so the table must keep the order of Worker, and a
// new worker needs a row here. The table is static, which keeps the returned reference valid.
const RowLook& LookOf(Worker worker) {
  static const RowLook rows[] = {
      {"Receptionist", "staff.receptionist", "staff.receptionist_job", Worker::Receptionist, {150, 400, 900}},
      {"Trainer", "staff.trainer", "staff.trainer_job", Worker::Trainer, {250, 600, 1200}},
      {"Plumber", "staff.plumber", "staff.plumber_job", Worker::Plumber, {200, 500, 1000}}};
  return rows[static_cast<int>(worker)];
}

SceneObject& Row(Scene& s, SceneObject& holder, const RowLook& look, int slot) {
  SceneObject& row = s.CreateObject(std::string(look.name) + "Row", &holder);
  auto& rt = row.AddComponent<RectTransform>();
  // Anchored and pivoted at the top centre, so slot 0 touches the holder's top edge and each later
  // slot hangs one row pitch lower. The pitch has to be at least the row's height of 230 or the
  // cards overlap.
  rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 1};
  rt.anchoredPosition = {0, -UpgradePanel::kRowPitch * static_cast<float>(slot)};
  rt.sizeDelta = {820, 230};
  // The prefix keeps this id apart from the character's: "upgrade.plumber" for the row,
  // "worker.plumber" for the worker in the gym.
  std::string id = std::string("upgrade.") + look.name;
  for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  row.AddComponent<SaveableEntity>().SetUniqueIdentifier(id);
  auto& up = row.AddComponent<WorkerUpgrade>();
  up.m_ButtonCosts = look.prices;

  Panel(s, "Card", row, {0, 0}, {820, 230}, kCard, "rounded");
  // Portrait in its frame: the frame turns gold at the top level.
  SceneObject& frame = Panel(s, "Frame", row, {-300, 0}, {176, 176}, kSlot, "circle");
  // The frame is 176 wide behind a portrait of 150, so a ring of 13 is what shows of it.
  up.m_WorkerBorderImage = {frame.GetComponent<Image>()};
  up.m_WorkerBorderSprites = {{"circle", kGoldColour}};
  SceneObject& icon = Panel(s, "Portrait", row, {-300, 0}, {150, 150}, StaffKit::ShirtColor(look.worker, 1), "circle");
  PortraitFigure(s, icon, look.worker);
  up.m_WorkerIcon = icon.GetComponent<Image>();
  // Filled in level order, so index 0 is level 1. The colours come from the same table as the
  // shirts on the bodies.
  for (int level = 1; level <= 3; ++level) up.m_WorkerSprites.push_back({"circle", StaffKit::ShirtColor(look.worker, level)});
  // Drawn after the portrait and half transparent, so the figure shows through dimmed. It is left
  // active, so a new row looks not yet hired.
  SceneObject& notHired = Panel(s, "NotPurchared", row, {-300, 0}, {150, 150}, Color(40, 44, 80, 0.55f), "circle");
  Localized(Words(s, "Lock", notHired, {0, 0}, {150, 60}, "", 40), "staff.hire");
  up.m_NotPurcharedWorkerBackground = &notHired;

  // The text box is centred at -40 and 320 wide, so left-aligned words begin at -200, just clear
  // of the frame's right edge at -212.
  Localized(Words(s, "Title", row, {-40, 58}, {320, 60}, "", 46, kInk), look.title).GetComponent<Text>()->alignment = Text::Align::Left;
  Localized(Words(s, "Job", row, {-40, 8}, {320, 44}, "", 26, Color(110, 116, 150)), look.job).GetComponent<Text>()->alignment = Text::Align::Left;
  for (int i = 0; i < 3; ++i) {
    // The pips are centred at -160, -98 and -36. At 50 wide, that leaves a gap of 12 between
    // neighbours.
    const glm::vec2 at{-160 + 62.0f * static_cast<float>(i), -60};
    Panel(s, "PipSlot" + std::to_string(i), row, at, {50, 30}, kSlot, "pill");
    // Lies exactly over its grey slot and starts hidden, so showing it fills that step of the bar
    // while the slot stays as the empty state.
    SceneObject& pip = Panel(s, "Pip" + std::to_string(i), row, at, {50, 30}, Color(255, 150, 60), "pill");
    pip.SetActive(false);
    up.m_levelBarUpgrade[static_cast<size_t>(i)] = pip.GetComponent<Image>();
  }

  SceneObject& button = Panel(s, "Button", row, {250, 0}, {250, 120}, kGreen, "pill");
  up.m_Button = &button.AddComponent<Button>();
  Panel(s, "Coin", button, {-78, 0}, {58, 58}, kGoldColour, "circle");
  // The "0" only holds the place; the amounts are in m_ButtonCosts, and WorkerUpgrade gets this
  // text to write to.
  SceneObject& price = Words(s, "Price", button, {26, 0}, {160, 90}, "0", 52);
  up.m_ButtonCostText = price.GetComponent<Text>();
  // A child of the button, the same size and created last, so when shown it greys out the coin and
  // the price together.
  SceneObject& poor = Panel(s, "NotEnoughtMoney", button, {0, 0}, {250, 120}, Color(120, 120, 140, 0.7f), "pill");
  poor.SetActive(false);
  up.m_NotEnoughtMoneyBackground = &poor;
  // Shares the button's place but is its sibling, not its child, so it can still be seen when the
  // button is switched off.
  SceneObject& max = Panel(s, "Max", row, {250, 0}, {220, 110}, kGoldColour, "pill");
  Localized(Words(s, "Label", max, {0, 0}, {200, 90}, "", 60, kInk), "staff.max");
  max.SetActive(false);
  up.m_MaxImage = &max;
  return row;
}
}  // namespace

SceneObject& Receptionist(Scene& s, SceneObject* parent, WorkerStatsPtr stats) {
  // A level may pass stats of its own; null falls back on the kit's. This has to come before
  // Character, which reads the first level at once.
  if (!stats) stats = StaffKit::Stats(Worker::Receptionist);
  Body b = Character(s, parent, "Receptionist", stats, 2, FaceKit::HairColours()[1]);
  // The leading :: picks the component class, because inside this namespace the plain name is the
  // builder function.
  auto& r = b.root->AddComponent<::Receptionist>();
  r.m_MeshRender = b.renderer;
  r.m_WorkerStat = stats;
  // Starts from the level-1 value, 3 seconds per customer with the kit's stats, so the component
  // and the body begin at the same level.
  r.m_ClientServiceWaitTime = r.m_WorkerStat->m_WorkerStats.front().m_WorkTime;
  // An emitter kept ready on the character, not a template: the receptionist stays at the desk and
  // has no walker.
  r.m_UnlockParticals = &Confetti(s, *b.root, false);
  r.m_Saveable = b.root->GetComponent<SaveableEntity>();
  return *b.root;
}

SceneObject& Trainer(Scene& s, SceneObject* parent, WorkerStatsPtr stats) {
  if (!stats) stats = StaffKit::Stats(Worker::Trainer);
  Body b = Character(s, parent, "Trainer", stats);
  auto& mover = Walker(*b.root, *b.animator);
  SceneObject& speech = s.CreateObject("Speech", b.root);
  auto& bubbles = speech.AddComponent<AiSpeechPopUpHolder>();
  // Four localisation keys, one hidden bubble each, all under the same Speech object and in this
  // order in the holder's list.
  for (const char* w : {"speech.one_more", "speech.push_it", "speech.great_form", "speech.breathe"}) bubbles.m_IntoGymSpeechPopUps.emplace_back(&Bubble(s, speech, w));
  auto& t = WalkingWorker<TrainerAiController>(s, b, stats, mover);
  // Read back from the component's own stats, so it follows whatever was passed in; with the kit's
  // stats it is 0.1.
  t.m_TrainingSpeed = t.m_WorkerStat->m_WorkerStats.front().m_WorkTime;
  t.m_TrainingCostumerAnimationSpeed = 0.6f;
  t.m_AiSpeechPopUpHolder = &bubbles;
  return *b.root;
}

SceneObject& Plumber(Scene& s, SceneObject* parent, WorkerStatsPtr stats) {
  if (!stats) stats = StaffKit::Stats(Worker::Plumber);
  // Index 4 needs at least five hair colours in FaceKit's list, so shortening that list affects
  // this call.
  Body b = Character(s, parent, "Plumber", stats, 1, FaceKit::HairColours()[4]);
  auto& mover = Walker(*b.root, *b.animator);
  auto& p = WalkingWorker<PlumberAiController>(s, b, stats, mover);
  // The level-1 repair speed, 0.8 with the kit's stats. Speech bubbles are the trainer's alone, so
  // this builder stops here.
  p.m_FixingSpeed = p.m_WorkerStat->m_WorkerStats.front().m_WorkTime;
  return *b.root;
}

// Rows appear from top to bottom in the order of the workers given. Naming a worker twice would
// make two rows with the same save id.
SceneObject& UpgradePanel(Scene& s, SceneObject* parent, const std::vector<StaffKit::Worker>& workers) {
  SceneObject& root = s.CreateObject("UpgradePanel", parent);
  root.AddComponent<Canvas>().sortingOrder = 30;
  auto& rootRect = root.AddComponent<RectTransform>();
  rootRect.sizeDelta = {1080, 1920};
  auto& panel = root.AddComponent<::UpgradePanel>();

  // Larger than the 1080 x 1920 canvas by 660 on the left and right and 540 above and below, so
  // the dimming still reaches the edges on screens of another shape.
  SceneObject& dim = Panel(s, "Background", root, {0, 0}, {2400, 3000}, Color(13, 15, 36, 0.6f), "square");
  panel.m_Background = &dim.AddComponent<CanvasGroup>();
  SceneObject& window = Panel(s, "Window", root, {0, 0}, {900, 1060}, Color(255, 255, 255), "rounded");
  panel.m_UpgradePanel = &window;
  // Centred at 450 and 160 high, it spans 370 to 530, which ends flush with the top of the
  // 1060-high window.
  Panel(s, "Header", window, {0, 450}, {900, 160}, Color(110, 186, 255), "rounded");
  Localized(Words(s, "Title", window, {0, 456}, {660, 120}, "", 84), "staff.title");
  // The close button on the header's corner, clear of the title: the panel goes away while the
  // player still stands in the office, and the gym is seen again.
  SceneObject& close = Panel(s, "Close", window, {378, 456}, {112, 112}, Color(255, 107, 107), "circle");
  Panel(s, "Rim", close, {0, 0}, {92, 92}, Color(238, 84, 98), "circle");
  Words(s, "X", close, {0, 2}, {90, 90}, "X", 56);
  panel.m_CloseButton = &close.AddComponent<Button>();
  close.AddComponent<UIButtonScaleAnim>();
  Localized(Words(s, "Hint", window, {0, 338}, {860, 60}, "", 34, Color(110, 116, 150)), "staff.hint");

  SceneObject& holder = s.CreateObject("Holder", &window);
  auto& h = holder.AddComponent<RectTransform>();
  h.anchoredPosition = glm::vec2(::UpgradePanel::kHolderPosition);
  // The rows hang from the holder's top edge, just under the hint.
  h.sizeDelta = {820, 1200};
  panel.UpgradeHolderPanel = &holder;
  int slot = 0;
  for (Worker worker : workers) {
    SceneObject& row = Row(s, holder, LookOf(worker), slot++);
    auto* up = row.GetComponent<WorkerUpgrade>();
    // Linked both ways: the row gets its panel here, and the panel keeps the row in its list
    // below. Both links are needed before the panel is first opened.
    up->m_UpgradePanel = &panel;
    panel.m_WorkerUpgrades.emplace_back(up);
  }
  root.SetActive(false);  // opens in the office
  return root;
}

SceneObject& GymUpgradeZone(Scene& s, SceneObject* parent) {
  SceneObject& root = s.CreateObject("GymUpgradeZone", parent);
  root.SetTag("GymUpgrade");
  auto& zone = root.AddComponent<Collider>();
  // The mat below takes its scale and its texture repeat from this size, so changing it here
  // resizes the trigger and the floor that marks it together.
  zone.size = {2.6f, 2.6f};
  zone.height = 2;
  const GrowthKit& kit = GrowthKit::Get();
  // The office floor's tiles under the whole zone.
  SceneObject& mat = GrowthKit::Solid(s, "Mat", &root, kit.zone, kit.office, {0, 0.014f, 0}, 0, false);
  mat.GetTransform().SetLocalScale({zone.size.x, 1, zone.size.y});
  // Repeats the texture by the same factor as the scale, so the tiles keep their size instead of
  // being stretched across the zone.
  mat.GetComponent<MeshRenderer>()->textureScale = zone.size;
  // The sign: an up arrow over a short word, narrow enough to stay whole near the screen's edge.
  SceneObject& sign = VisitKit::WorldCanvas(s, "UpgradeText", &root, {250, 70});
  sign.GetTransform().SetLocalPosition({0, 1.9f, 0});
  sign.AddComponent<FixedRotation>();
  Panel(s, "Back", sign, {0, 0}, {250, 70}, Color(110, 186, 255), "pill");
  Localized(Words(s, "Words", sign, {0, 0}, {230, 56}, "", 38), "staff.upgrades");
  // The icon is 100 high and centred 100 above the sign, so it starts at 50 and leaves 15 clear
  // above the back's top edge at 35.
  DecorKit::Icon(s, &sign, DecorKit::UpArrowIcon(), {0, 100, 0}, 100);
  // Built hidden and then handed to the manager, which holds it for as long as the zone exists.
  sign.SetActive(false);
  auto& manager = root.AddComponent<GymUpgradeManager>();
  manager.m_UpgradeText = &sign;
  return root;
}

void AddPlayerParts(SceneObject& player) {
  // Checks first, so calling this again on the same player does not add a second component.
  if (!player.GetComponent<GymUpgrade>()) player.AddComponent<GymUpgrade>();
}

}  // namespace StaffPrefabs

// At global scope the plain names mean the component classes, and the builders need their
// StaffPrefabs prefix.
void RegisterStaffPrefabs() {
  ComponentTypes::Register<WorkerUpgrade>();
  ComponentTypes::Register<UpgradePanel>();
  ComponentTypes::Register<GymUpgradeManager>();
  ComponentTypes::Register<GymUpgrade>();
  ComponentTypes::Register<Receptionist>();
  ComponentTypes::Register<TrainerAiController>();
  ComponentTypes::Register<PlumberAiController>();
  // The lambdas are needed because these builders have a further parameter with a default, and a
  // function pointer cannot carry defaults. GymUpgradeZone takes just the scene and the parent, so
  // it is registered directly.
  LevelFile::RegisterPrefab("Receptionist", [](Scene& s, SceneObject* p) -> SceneObject& { return StaffPrefabs::Receptionist(s, p); });
  LevelFile::RegisterPrefab("Trainer", [](Scene& s, SceneObject* p) -> SceneObject& { return StaffPrefabs::Trainer(s, p); });
  LevelFile::RegisterPrefab("Plumber", [](Scene& s, SceneObject* p) -> SceneObject& { return StaffPrefabs::Plumber(s, p); });
  LevelFile::RegisterPrefab("UpgradePanel", [](Scene& s, SceneObject* p) -> SceneObject& { return StaffPrefabs::UpgradePanel(s, p); });
  LevelFile::RegisterPrefab("GymUpgradeZone", &StaffPrefabs::GymUpgradeZone);
}
