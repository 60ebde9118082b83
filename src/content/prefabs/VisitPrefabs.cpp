#include "content/prefabs/VisitPrefabs.h"
#include "content/prefabs/DecorKit.h"
#include "content/prefabs/Localized.h"

#include <string>
#include <utility>

#include "content/ComponentTypes.h"
#include "content/LevelFile.h"
#include "content/prefabs/MachinePlaces.h"
#include "content/prefabs/VisitClips.h"
#include "content/prefabs/VisitKit.h"
#include "customers/Activities.h"
#include "customers/ActivitiesAnimationEvents.h"
#include "customers/AiCharacterSpawner.h"
#include "customers/AiController.h"
#include "customers/AiMover.h"
#include "customers/AiSpeechPopUpHolder.h"
#include "customers/ClientPayMoney.h"
#include "customers/ClientService.h"
#include "customers/ClientTrainer.h"
#include "content/prefabs/FaceKit.h"
#include "customers/CostumerChangeSkin.h"
#include "customers/CostumerServiceTimer.h"
#include "customers/CostumerTips.h"
#include "customers/FatController.h"
#include "customers/InteractiveActivitiesManager.h"
#include "customers/InteractiveEnvironment.h"
#include "customers/ReceptionDesk.h"
#include "customers/Shower.h"
#include "customers/ShowerActivitie.h"
#include "customers/ShowerUsingPayment.h"
#include "customers/SpeechPopUpHolder.h"
#include "customers/TrainingArea.h"
#include "customers/TrainingAreaManager.h"
#include "customers/TrainingLabel.h"
#include "customers/TvPanelManager.h"
#include "customers/WeightBarBench.h"
#include "economy/CollectMoney.h"
#include "content/prefabs/ZoneRing.h"
#include "economy/DisableMoneyText.h"
#include "economy/FixedRotation.h"
#include "economy/Label.h"
#include "economy/LabelManager.h"
#include "economy/LabelText.h"
#include "economy/Money.h"
#include "economy/MoneyObjectPool.h"
#include "economy/MoneyUIPooler.h"
#include "economy/MoneyUISpawner.h"
#include "economy/ObjectPooler.h"
#include "economy/OnDestroyMoney.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Widgets.h"
#include "player/CharacterController.h"
#include "player/Door.h"
#include "player/Mover.h"
#include "player/PlayerController.h"
#include "staff/BrokenImageAnimation.h"
#include "staff/FixLabel.h"
#include "staff/Fixing.h"
#include "staff/FixingArea.h"
#include "staff/FixingAreaManager.h"
#include "staff/FixingWrenchActivation.h"

using namespace VisitKit;

namespace VisitPrefabs {
namespace {
// Dark, slightly see-through backing shared by the floating labels. The channels run from 0 to
// 255, but the alpha is a fraction from 0 to 1.
const glm::vec4 kInk = Color(40, 44, 80, 0.86f);

// Hangs a particle emitter at a point of the parent. It stays quiet when the scene starts; the
// component that receives its pointer decides when it plays.
ParticleEmitter& Effect(Scene& s, const std::string& name, SceneObject& parent, glm::vec3 at, ParticleEmitter::Preset preset) {
  SceneObject& o = Point(s, name, &parent, at);
  auto& p = o.AddComponent<ParticleEmitter>(preset);
  p.playOnStart = false;
  return p;
}

// A speech bubble: a white rounded sign with a few words, hidden under its holder.
// The holder grows and shrinks the bubble's root between 0 and 1; the canvas under it keeps the
// canvas scale.
// `words` is the localisation key of what the bubble says.
SceneObject& Bubble(Scene& s, SceneObject& holder, const std::string& words) {
  // The bubble is switched off only at the root, so whoever shows it has a single object to
  // activate and scale.
  SceneObject& root = s.CreateObject("Bubble", &holder);
  SceneObject& c = WorldCanvas(s, "Canvas", &root, {260, 90});
  Panel(s, "Back", c, {0, 0}, {260, 90}, Color(255, 255, 255, 0.96f), "pill");
  // The circle is centred almost on the pill's lower edge: the pill ends at -45 and the circle
  // reaches -44 - 13 = -57, so 12 units stick out as the tail.
  Panel(s, "Tail", c, {-70, -44}, {26, 26}, Color(255, 255, 255, 0.96f), "circle");
  // The text is created empty because Localized gets the key; a literal here would not follow the
  // language.
  Localized(Words(s, "Words", c, {0, 0}, {240, 80}, "", 40, Color(40, 44, 80)), words);
  root.SetActive(false);
  return root;
}

// A floating label: a canvas that keeps facing the camera on an ink pill of its size.
SceneObject& LabelCanvas(Scene& s, const std::string& name, SceneObject* parent, glm::vec2 size) {
  // Shared base of the bar and price labels. The backing takes the canvas size, so a caller only
  // passes one size and then adds its own content after it.
  SceneObject& c = WorldCanvas(s, name, parent, size);
  c.AddComponent<Label>();
  c.AddComponent<FixedRotation>();
  Panel(s, "Back", c, {0, 0}, size, kInk, "pill");
  return c;
}

// Adds a box collider whose size is its footprint on the floor. The height is centred on the
// centre point, as with the player's body, so the default centre covers -1 to +1 around the
// object's own height.
Collider& Zone(SceneObject& o, glm::vec2 size, glm::vec3 center = glm::vec3(0)) {
  auto& c = o.AddComponent<Collider>();
  c.size = size;
  c.center = center;
  c.height = 2;
  return c;
}

// The part every kind of equipment shares: its environment component, the places where a customer
// stands, and the animator. Only the shower counts as an additional activity; a new kind falls
// under Trainers unless it is added to this test.
InteractiveEnvironment& EquipmentCore(Scene& s, SceneObject& root, InteractiveObjectEnum kind) {
  auto& e = root.AddComponent<InteractiveEnvironment>();
  e.m_InteractiveObjectName = kind;
  e.m_EnvironmentType = kind == InteractiveObjectEnum::Shower ? EnvironmentType::AdditionalActivities : EnvironmentType::Trainers;
  // A yaw of 0 looks along +z, so 180 turns the customer back towards the machine at the origin.
  // The waiting place below stands diagonally at (1.9, 1.9), and 225 likewise points from there to
  // the machine.
  e.m_StartInteractivePosition = &Point(s, "Use", &root, {0, 0, 1.6f}, 180);
  e.m_WaitingPositionForUnusuableObject = &Point(s, "Wait", &root, {1.9f, 0, 1.9f}, 225);
  auto& a = root.AddComponent<Animator>();
  a.SetController(VisitClips::EquipmentController(kind));
  e.m_Animator = &a;
  return e;
}

// Someone who walks the gym: a round body that bumps into others, a navigation agent and an
// animator with its graph, in that order.
struct Walker {
  SceneObject& root;
  Collider& collider;
  NavAgent& agent;
  Animator& animator;
};
// Common start of the customer and the player. The radius here is only that of the collider;
// callers set the agent's own radius separately, for example 0.35 against 0.3 for a customer and
// 0.45 against 0.05 for the player.
Walker MakeWalker(Scene& s, SceneObject* parent, const char* name, const char* tag, float radius,
                  ControllerPtr controller) {
  SceneObject& o = s.CreateObject(name, parent);
  o.SetTag(tag);
  auto& collider = o.AddComponent<Collider>();
  collider.shape = Collider::Shape::Circle;
  collider.radius = radius;
  collider.motion = Collider::Motion::Moving;
  auto& agent = o.AddComponent<NavAgent>();
  auto& animator = o.AddComponent<Animator>();
  animator.SetController(std::move(controller));
  return {o, collider, agent, animator};
}

// The two spawn points hang under the machine's root and not under the raised Tips object, so the
// shared place constants are read in the machine's own space without the extra metre of height.
CostumerTips& Tips(Scene& s, SceneObject& root) {
  SceneObject& o = Point(s, "Tips", &root, {0, 1, 0});
  auto& t = o.AddComponent<CostumerTips>();
  t.m_PlayerMoneySpawnPosition = &Point(s, "PlayerTip", &root, kMachinePlayerTip);
  t.m_TrainerMoneySpawnPosition = &Point(s, "TrainerTip", &root, kMachineTrainerTip);
  return t;
}
}  // namespace

// The returned string serves both as the object's name and as the prefab name in
// RegisterVisitPrefabs, so changing one also changes what a level has to ask for.
const char* EquipmentName(InteractiveObjectEnum kind) {
  switch (kind) {
    case InteractiveObjectEnum::WeightBar_Bench: return "WeightBar_Bench";
    case InteractiveObjectEnum::Shower: return "Shower";
    case InteractiveObjectEnum::Tredmil: return "Tredmil";
    case InteractiveObjectEnum::DumbelBench: return "DumbelBench";
    case InteractiveObjectEnum::PullUp: return "PullUp";
    case InteractiveObjectEnum::Bicycle: return "Bicycle";
    case InteractiveObjectEnum::BackMachine: return "BackMachine";
  }
  // Reached only by a value outside the cases above. The switch has no default label, which lets a
  // compiler warn when a new kind is left out.
  return "Equipment";
}

// One object without a mesh that carries the three managers together, so a level needs to place
// only this prefab to get them all.
SceneObject& VisitSystems(Scene& s, SceneObject* parent) {
  SceneObject& o = s.CreateObject("VisitSystems", parent);
  o.AddComponent<InteractiveActivitiesManager>();
  o.AddComponent<TrainingAreaManager>();
  o.AddComponent<FixingAreaManager>();
  return o;
}

// One prefab serves the reception, training and repair bars, so it carries the components of all
// three. The timer and the training label write to the same fill image, while the repair label
// gets the broken icon.
SceneObject& BarLabel(Scene& s, SceneObject* parent) {
  SceneObject& c = LabelCanvas(s, "BarLabel", parent, {240, 64});
  // The bar spans -63 to 107 and the icon below spans -120 to -64, so the two fit side by side on
  // a canvas that reaches from -120 to 120. Widening either one makes them overlap.
  SceneObject& fill = Panel(s, "Fill", c, {22, 0}, {170, 30}, Color(110, 186, 255), "pill");
  auto& fillImage = *fill.GetComponent<Image>();
  // The image is drawn as a partly filled bar and begins empty; progress is shown by raising
  // fillAmount towards 1.
  fillImage.filled = true;
  fillImage.fillAmount = 0;
  SceneObject& icon = Panel(s, "Icon", c, {-92, 0}, {56, 56}, Color(255, 206, 84), "arm");
  // Centred at 62 with a half height of 29, the icon starts at 33, just above the pill's upper
  // edge at 32.
  SceneObject& broken = Panel(s, "Broken", c, {0, 62}, {58, 58}, Color(255, 90, 80), "broken");
  broken.AddComponent<BrokenImageAnimation>();
  broken.SetActive(false);  // a repair spot shows it while its machine is broken
  auto& timer = c.AddComponent<CostumerServiceTimer>();
  timer.m_TimerImage = &fillImage;
  auto& training = c.AddComponent<TrainingLabel>();
  training.m_IconSpriteRendrer = icon.GetComponent<Image>();
  training.m_BarImage = &fillImage;
  c.AddComponent<FixLabel>().m_BrokenIconImage = &broken;
  return c;
}

// A repair spot's label: "REPAIR" over the progress bar, a wrench where a training shows its arm,
// and a pulsing warning sign while the machine waits to be mended.
SceneObject& RepairLabel(Scene& s, SceneObject* parent) {
  SceneObject& c = LabelCanvas(s, "RepairLabel", parent, {240, 64});
  SceneObject& fill = Panel(s, "Fill", c, {22, 0}, {170, 30}, Color(255, 150, 70), "pill");
  auto& fillImage = *fill.GetComponent<Image>();
  fillImage.filled = true;
  fillImage.fillAmount = 0;
  const glm::vec4 badge = Color(255, 206, 84);
  SceneObject& icon = Panel(s, "Icon", c, {-92, 0}, {56, 56}, badge, "circle");
  Panel(s, "WrenchHandle", icon, {0, -8}, {12, 30}, kInk, "pill");
  Panel(s, "WrenchHead", icon, {0, 9}, {28, 28}, kInk, "circle");
  Panel(s, "WrenchJaw", icon, {0, 19}, {11, 16}, badge, "square");
  SceneObject& caption = Panel(s, "Caption", c, {-6, 60}, {200, 50}, Color(255, 150, 70), "pill");
  SceneObject& words = Words(s, "Text", caption, {0, 0}, {190, 46}, "", 28);
  Localized(*words.GetComponent<Text>(), "label.repair");
  SceneObject& broken = Panel(s, "Broken", c, {124, 60}, {52, 52}, Color(255, 90, 80), "circle");
  Words(s, "Mark", broken, {0, 1}, {40, 46}, "!", 38);
  broken.AddComponent<BrokenImageAnimation>();
  broken.SetActive(false);  // shown while the machine is broken
  c.AddComponent<CostumerServiceTimer>().m_TimerImage = &fillImage;
  c.AddComponent<FixLabel>().m_BrokenIconImage = &broken;
  return c;
}

// The text is handed over twice, as the Text component to write to and as the object that holds
// it. The "0" is only what stands there until a price is written.
SceneObject& PriceLabel(Scene& s, SceneObject* parent) {
  SceneObject& c = LabelCanvas(s, "PriceLabel", parent, {210, 86});
  Panel(s, "Coin", c, {-62, 0}, {56, 56}, Color(255, 199, 40), "circle");
  SceneObject& words = Words(s, "Price", c, {26, 0}, {140, 80}, "0", 56);
  auto& text = c.AddComponent<LabelText>();
  text.m_Text = words.GetComponent<Text>();
  text.m_TextObject = &words;
  return c;
}

SceneObject& LabelManager(Scene& s, SceneObject* parent) {
  SceneObject& o = s.CreateObject("LabelManager", parent);
  auto& m = o.AddComponent<::LabelManager>();
  for (int k = 0; k < kLabelKindCount; ++k) {
    const auto kind = static_cast<LabelEnum>(k);
    const bool bar = kind == LabelEnum::ReceptionBarLabel || kind == LabelEnum::TrainingBarLabel;
    m.m_PrefebLabels.push_back({kind, kind == LabelEnum::FixBarLabel ? &RepairLabel : bar ? &BarLabel : &PriceLabel});
  }
  return o;
}

SceneObject& MoneyBundle(Scene& s, SceneObject* parent) {
  SceneObject& o = Solid(s, "Money", parent, MoneyMesh(), {0, 0, 0});
  o.SetTag("Money");
  auto& c = o.AddComponent<Collider>();
  c.size = {0.6f, 0.4f};
  c.height = 1;
  // The bundle starts without a working collider, so it cannot be touched yet. Money keeps the
  // pointer through which the collider can be switched on.
  c.SetEnabled(false);
  o.AddComponent<Money>().m_Collider = &c;
  o.AddComponent<OnDestroyMoney>();
  return o;
}

SceneObject& MoneyPool(Scene& s, SceneObject* parent) {
  SceneObject& o = s.CreateObject("MoneyPool", parent);
  // The pool receives the builder and not a finished bundle, so it can make as many as it needs.
  o.AddComponent<MoneyObjectPool>().m_Money = LevelFile::Checked("prefab MoneyBundle", &MoneyBundle);
  return o;
}

// Builds the screen layer for collected money: the target coin, the "+" text and a pool of flying
// coins. The spawner comes last because it needs pointers to all three.
SceneObject& MoneyHud(Scene& s, SceneObject* parent) {
  SceneObject& o = s.CreateObject("MoneyHud", parent);
  // Puts this canvas above those with a lower sorting order.
  o.AddComponent<Canvas>().sortingOrder = 20;
  o.AddComponent<RectTransform>().sizeDelta = MoneyUISpawner::kScreen;
  // The coin at the left end of the wallet's pill at the top of the screen: collected money flies
  // into it.
  SceneObject& counter = s.CreateObject("WalletCounter", &o);
  auto& place = counter.AddComponent<RectTransform>();
  // Both anchors sit at the middle of the top edge, so the offset means 128 units left of the
  // centre and 90 below the top, whatever the screen's width. It has to move together with the
  // wallet's pill.
  place.anchorMin = place.anchorMax = {0.5f, 1};
  place.anchoredPosition = {-128, -90};
  SceneObject& icon = Panel(s, "WalletIcon", counter, {0, 0}, {72, 72}, Color(255, 199, 40), "circle");
  SceneObject& plus = Words(s, "PlusText", o, {0, 0}, {240, 90}, "+0", 60, Color(255, 230, 120));
  plus.AddComponent<DisableMoneyText>();
  plus.SetActive(false);
  SceneObject& icons = s.CreateObject("Icons", &o);
  icons.AddComponent<RectTransform>();
  // The pool calls this to make one flying coin under the parent it passes in. The lambda captures
  // nothing, so it can outlive this function.
  icons.AddComponent<MoneyUIPooler>().m_Money = [](Scene& sc, SceneObject* p) -> SceneObject& {
    SceneObject& i = Panel(sc, "Icon", *p, {0, 0}, {70, 70}, Color(255, 199, 40), "circle");
    i.AddComponent<OnDestroyMoney>();
    return i;
  };
  auto& spawner = o.AddComponent<MoneyUISpawner>();
  spawner.m_MovePosition = icon.GetComponent<RectTransform>();
  spawner.m_MoneyText = plus.GetComponent<Text>();
  spawner.m_MoneyUIPooler = icons.GetComponent<MoneyUIPooler>();
  return o;
}

MeshRenderer& CustomerBody(Scene& s, SceneObject& root) {
  SceneObject& body = s.CreateObject("Body", &root);
  const CustomerParts& parts = CustomerFigure();
  auto& renderer = body.AddComponent<MeshRenderer>(parts.torso, std::make_shared<Material>(Outfits().front().clothed));
  renderer.SetBlendShapeWeight(FatController::kFat);
  renderer.shadowSize = 0.8f;
  // The arms and legs hang from the body at the joints, in the body's outfit (a new skin or the
  // shower look repaints them with it); the arms move out as the body fattens. The activity clips
  // pose them by these names.
  auto limb = [&](const char* name, const std::shared_ptr<Mesh>& mesh, glm::vec3 joint, bool widens) {
    auto& r = Point(s, name, &body, joint).AddComponent<MeshRenderer>(mesh, renderer.material);
    r.castShadow = false;
    r.pieceOf = &renderer;  // far away the body draws the whole figure in one simple mesh
    if (widens) r.blendFrom = &renderer;
  };
  // The figure faces +z, so its left is on +x.
  const float hip = MeshBuilder::kHipHeight, shoulder = MeshBuilder::kShoulderHeight;
  limb("LegL", parts.leg, {MeshBuilder::kHipSide, hip, 0}, false);
  limb("LegR", parts.leg, {-MeshBuilder::kHipSide, hip, 0}, false);
  limb("ArmL", parts.armL, {MeshBuilder::kShoulderSide, shoulder, 0}, true);
  limb("ArmR", parts.armR, {-MeshBuilder::kShoulderSide, shoulder, 0}, true);
  // A face, and hair that differs from one customer of the pool to the next.
  static int heads = 0;
  FaceKit::AddFace(s, body);
  FaceKit::AddHair(s, body, heads++);
  return renderer;
}

SceneObject& Customer(Scene& s, SceneObject* parent) {
  Walker w = MakeWalker(s, parent, "Customer", "AI", 0.35f, VisitClips::CustomerController());
  SceneObject& o = w.root;
  w.agent.radius = 0.3f;
  w.agent.SetEnabled(false);
  auto& mover = o.AddComponent<AiMover>();
  mover.m_NavMeshAgent = &w.agent;
  mover.m_Animator = &w.animator;

  MeshRenderer& renderer = CustomerBody(s, o);
  const CustomerParts& parts = CustomerFigure();
  auto& fat = o.AddComponent<FatController>();
  fat.m_SkinnedMeshRenderer = &renderer;

  auto& events = o.AddComponent<ActivitiesAnimationEvents>();
  events.m_SkinnedMeshRenderer = &renderer;
  events.m_NakedMesh = parts.showerTorso;
  events.m_ChangeClothesParticals = &Effect(s, "Puff", o, {0, 1, 0}, ParticleEmitter::Preset::SmokePuff);
  auto& skin = o.AddComponent<CostumerChangeSkin>();
  for (auto& outfit : Outfits()) skin.m_Skins.push_back({outfit.clothed, outfit.shower});
  skin.m_ActivitiesAnimationEvents = &events;
  skin.m_SkinnerMeshRenderer = &renderer;

  auto& activities = o.AddComponent<Activities>();
  activities.m_Animator = &w.animator;
  activities.m_ActivitieAnimations = VisitClips::CustomerActivitySets();
  auto& stay = o.AddComponent<ShowerActivitie>();
  stay.m_Animator = &w.animator;

  SceneObject& speech = s.CreateObject("Speech", &o);
  auto& bubbles = speech.AddComponent<AiSpeechPopUpHolder>();
  for (const char* w : {"speech.hi_there", "speech.lets_pump", "speech.leg_day"}) bubbles.m_IntoGymSpeechPopUps.emplace_back(&Bubble(s, speech, w));
  for (const char* w : {"speech.great_gym", "speech.see_you", "speech.so_fit"}) bubbles.m_LeaveGymSpeechPopUps.emplace_back(&Bubble(s, speech, w));

  auto& c = o.AddComponent<AiController>();
  c.m_Mover = &mover;
  c.m_Activities = &activities;
  c.m_FatController = &fat;
  c.m_ShoverActivitie = &stay;
  c.m_DefaultAnimationOverrideController = VisitClips::DefaultCustomerSet();
  c.m_AiSpeechPopUpHolder = &bubbles;
  c.m_CostumerChangeSkin = &skin;
  c.m_NavMeshAgent = &w.agent;
  c.m_Animator = &w.animator;
  events.m_AiController = &c;
  auto& face = o.AddComponent<CustomerFace>();
  face.m_Face = renderer.Object().Find("Face")->GetComponent<MeshRenderer>();
  face.m_AiController = &c;
  face.m_Events = &events;
  face.m_Speech = &bubbles;
  return o;
}

// Stores a builder for customers rather than a customer. The component takes a list, and this
// function puts a single entry in it.
SceneObject& CustomerSpawner(Scene& s, SceneObject* parent, Prefab customer) {
  SceneObject& o = s.CreateObject("CustomerSpawner", parent);
  o.AddComponent<AiCharacterSpawner>().m_AiController.push_back(LevelFile::Checked("prefab Customer", std::move(customer)));
  return o;
}

SceneObject& ReceptionDesk(Scene& s, SceneObject* parent, int places, int stackSpots) {
  SceneObject& o = s.CreateObject("ReceptionDesk", parent);
  Solid(s, "Counter", &o, DeskMesh(), {0, 0, 0});
  o.AddComponent<PropFootprints>().m_Local = {{{kDeskCooler.x, kDeskCooler.z}, 0.22f, 1.5f},
                                              {{kDeskPlant.x, kDeskPlant.z}, 0.22f, 1.0f}};
  // The serving zone: the whole front of the counter and a good step out from it, outlined on the
  // floor, so that a player who stops anywhere before the desk serves.
  SceneObject& zone = Point(s, "Zone", &o, {0, 0, -1.65f});
  zone.SetTag("ReceptionDesk");
  ZoneRing::Attach(s, Zone(zone, {3.6f, 2.0f}), Color(110, 186, 255));
  auto& desk = o.AddComponent<::ReceptionDesk>();
  SceneObject& queue = Point(s, "Queue", &o, {0, 0, 0});
  for (int i = 0; i < places; ++i)
    desk.m_WaitingPositions.emplace_back(&Point(s, "Place" + std::to_string(i), &queue, {0, 0, 1.3f + 1.2f * i}, 180));
  SceneObject& pileObject = Point(s, "Pile", &o, {2.7f, 0, -0.4f});
  auto& pile = pileObject.AddComponent<ClientPayMoney>();
  pile.m_MoneySpawnPosition = &Point(s, "PayFrom", &o, {0, 1.2f, 0.6f});
  for (int i = 0; i < stackSpots; ++i) {
    SceneObject& spot = Point(s, "Stack" + std::to_string(i), &pileObject, {(i % 2) * 0.75f, 0, (i / 2) * 0.5f});
    Solid(s, "Mat", &spot, StackSpotMesh(), {0, 0, 0}, 0, false);
    pile.m_MoneyMovePositions.emplace_back(&spot);
  }
  desk.m_ClientPayMoney = &pile;
  desk.m_LabelPosition = &Point(s, "LabelAnchor", &o, {0, 2.4f, 0});
  desk.m_ClientSpawnTime = 3;
  return o;
}

SceneObject& TvPanel(Scene& s, SceneObject* parent) {
  SceneObject& o = Solid(s, "TvPanel", parent, TvMesh(), {0, 0, 0});
  SceneObject& screen = WorldCanvas(s, "Screen", &o, {200, 120});
  // The canvas is 2 by 1.2 metres, so a centre at 2.6 puts it between 2.0 and 3.2 above the floor,
  // moved slightly forward from the panel's origin.
  screen.GetTransform().SetLocalPosition({0, 2.6f, 0.07f});
  Panel(s, "Back", screen, {0, 0}, {200, 120}, Color(30, 34, 60), "");
  Panel(s, "PeopleIcon", screen, {-60, 28}, {36, 36}, Color(110, 186, 255), "person");
  SceneObject& people = Words(s, "People", screen, {30, 28}, {120, 50}, "0", 40);
  SceneObject& hantel = Panel(s, "Hantel", screen, {-60, -28}, {36, 36}, Color(255, 255, 255), "dumbbell_red");
  SceneObject& free = Words(s, "FreePlaces", screen, {30, -28}, {120, 50}, "0", 40);
  auto& tv = o.AddComponent<TvPanelManager>();
  tv.m_PeopleText = people.GetComponent<Text>();
  tv.m_FreeTrainingSpotText = free.GetComponent<Text>();
  tv.m_HantelImage = hantel.GetComponent<Image>();
  // The entrance door counts the people who come in and go out; the screen shows what it counted.
  tv.m_OnComingIntoGym = &Door::m_OnComingIntoGym;
  tv.m_OnLeavingGym = &Door::m_OnLeavingGym;
  return o;
}

SceneObject& RepairSpot(Scene& s, SceneObject* parent) {
  SceneObject& o = Solid(s, "RepairSpot", parent, RepairSpotMesh(), {0, 0, 0}, 0, false);
  o.SetTag("FixingArea");
  Zone(o, {1.4f, 1.4f});
  // A wrench floating over the pad, under its label, says "repair" to a player who reads no label.
  DecorKit::Icon(s, &o, DecorKit::WrenchIcon(), {0, 0.9f, 0}, 1.1f);
  auto& spot = o.AddComponent<FixingArea>();
  spot.m_LabelPosition = &Point(s, "LabelAnchor", &o, {0, 2.2f, 0});
  for (int i = 0; i < 2; ++i) spot.m_AiPlumberMovePositions.emplace_back(&Point(s, "PlumberSpot" + std::to_string(i), &o, {i ? 0.9f : -0.9f, 0, 0.9f}, 180));
  o.SetActive(false);
  return o;
}

SceneObject& Equipment(Scene& s, SceneObject* parent, InteractiveObjectEnum kind) {
  SceneObject& o = s.CreateObject(EquipmentName(kind), parent);
  Solid(s, "Frame", &o, MachineMesh(kind), {0, 0, 0});
  Solid(s, "Moving", &o, MachineMovingMesh(kind), {0, 0, 0}, 0, false);
  InteractiveEnvironment& e = EquipmentCore(s, o, kind);
  CostumerTips& tips = Tips(s, o);
  SceneObject& repair = RepairSpot(s, &o);
  repair.GetTransform().SetLocalPosition(kMachineRepairPlace);
  auto& fix = *repair.GetComponent<FixingArea>();
  fix.m_InteractiveEnvironment = &e;
  if (kind == InteractiveObjectEnum::Shower) {
    auto& shower = o.AddComponent<Shower>();
    shower.m_InteractiveEnvironment = &e;
    shower.m_FixingArea = &fix;
    auto& water = Effect(s, "Water", o, {0, 2.1f, 0}, ParticleEmitter::Preset::Water);
    shower.m_WaterParticals = &water;
    // Steam rises from the cabin while the water runs.
    auto& steam = o.AddComponent<SteamWithWater>();
    steam.m_Water = &water;
    steam.m_Steam = DecorKit::Steam(s, o, {0, 1.3f, 0}).GetComponent<ParticleEmitter>();
    o.Find("Moving")->GetTransform().SetLocalPosition({0, 2.15f, 0});
    o.AddComponent<ShowerUsingPayment>().m_CostumerTips = &tips;
    return o;
  }
  // The bike's flywheel turns in place at the front, clear of the floor.
  if (kind == InteractiveObjectEnum::Bicycle) o.Find("Moving")->GetTransform().SetLocalPosition({0, 0.48f, -0.62f});
  SceneObject& zone = Point(s, "TrainingArea", &o, {0, 0, 1.6f});
  zone.SetTag("TrainingArea");
  Zone(zone, {2.4f, 1.8f});
  auto& area = zone.AddComponent<TrainingArea>();
  area.m_InteractiveEnvironment = &e;
  area.m_CostumerTip = &tips;
  area.m_LabelPosition = &Point(s, "LabelAnchor", &o, {0, 2.7f, 0});
  area.m_SweatParticals = &Effect(s, "Sweat", zone, {0, 1.6f, -0.4f}, ParticleEmitter::Preset::Sweat);
  // A few drops all through a workout, coached or not; the coach's help makes the full sweat.
  auto& drops = Effect(s, "Drops", zone, {0, 1.5f, -0.6f}, ParticleEmitter::Preset::Sweat);
  drops.rate = 2;
  drops.playOnStart = true;
  area.m_TrainingEndParticalSystem = &Effect(s, "Cheer", o, {0, 1.5f, 0.6f}, ParticleEmitter::Preset::Confetti);
  for (int i = 0; i < 2; ++i)
    area.m_AiTrainerMovePositions.emplace_back(&Point(s, "TrainerSpot" + std::to_string(i), &o, {i ? 1.4f : -1.4f, 0, 1.3f}, i ? 270.0f : 90.0f));
  zone.SetActive(false);
  auto& bench = o.AddComponent<WeightBarBench>();
  bench.m_InteractiveEnvironment = &e;
  bench.m_TrainingArea = &area;
  bench.m_FixingArea = &fix;
  return o;
}

// How far the player's money collector reaches from its middle: the outer edge of its gold ring.
constexpr float kMoneyReach = 0.68f;

// How much larger the owner stands than a customer: enough to find at a glance in a crowd.
constexpr float kOwnerSize = 1.12f;

OwnerLimbs OwnerFigure(Scene& s, SceneObject& root, float yaw) {
  const OwnerParts& parts = Owner();
  auto dressed = std::make_shared<Material>(parts.outfit);
  SceneObject& body = Point(s, "Body", &root, {0, 0, 0}, yaw);
  SceneObject& figure = Point(s, "Figure", &body, {0, 0, 0});
  figure.GetTransform().SetLocalScale(glm::vec3(kOwnerSize));
  auto& torso = figure.AddComponent<MeshRenderer>(parts.torso, dressed);
  torso.shadowSize = 0.9f;
  auto limb = [&](const char* name, const std::shared_ptr<Mesh>& mesh, glm::vec3 joint) -> SceneObject& {
    SceneObject& o = Point(s, name, &figure, joint);
    o.AddComponent<MeshRenderer>(mesh, dressed).castShadow = false;
    return o;
  };
  // The figure faces +z, so its left hand is on +x.
  const float hip = MeshBuilder::kHipHeight, shoulder = MeshBuilder::kShoulderHeight;
  OwnerLimbs l{&body, nullptr, nullptr, nullptr, nullptr};
  l.legL = &limb("LegL", parts.leg, {MeshBuilder::kHipSide, hip, 0});
  l.legR = &limb("LegR", parts.leg, {-MeshBuilder::kHipSide, hip, 0});
  l.armL = &limb("ArmL", parts.arm, {MeshBuilder::kShoulderSide, shoulder, 0});
  l.armR = &limb("ArmR", parts.arm, {-MeshBuilder::kShoulderSide, shoulder, 0});
  FaceKit::AddFace(s, figure, FaceKit::Expression::Happy);
  Solid(s, "Ring", &root, parts.ring, {0, 0, 0}, 0, false);
  // A gold marker floating over the head finds the owner in a crowd at a glance.
  Solid(s, "Marker", &root, parts.marker, {0, 2.6f, 0}, 45, false);
  return l;
}

// Uses the same figure as the player but no collider or navigation agent; CharacterController gets
// the four limbs directly.
SceneObject& KeyboardCharacter(Scene& s, SceneObject* parent) {
  SceneObject& o = s.CreateObject("KeyboardCharacter", parent);
  // Its up arrow pushes it along its back, so the figure looks that way.
  const OwnerLimbs l = OwnerFigure(s, o, 180);
  auto& c = o.AddComponent<CharacterController>();
  c.leftArm = l.armL;
  c.rightArm = l.armR;
  c.leftLeg = l.legL;
  c.rightLeg = l.legR;
  return o;
}

SceneObject& Player(Scene& s, SceneObject* parent) {
  Walker w = MakeWalker(s, parent, "Player", "Player", 0.45f, VisitClips::PlayerController());
  SceneObject& o = w.root;
  // From the floor to above the head: the top of a full money pile at the desk is in reach.
  w.collider.center = {0, 1.5f, 0};
  w.collider.height = 3;
  // Thin in the crowd: customers walk up to a spot the player stands on instead of circling it.
  w.agent.radius = 0.05f;
  w.agent.speed = 5;
  const OwnerLimbs figure = OwnerFigure(s, o);
  // The wrench is held in the left hand, at the end of the arm.
  SceneObject& wrench = Solid(s, "Wrench", figure.armL, WrenchMesh(), {0, -0.64f, 0.22f}, 0, false);
  wrench.GetTransform().SetLocalEulerAngles({90, 0, 0});  // the head points ahead of the fist
  wrench.SetActive(false);
  // Shower cabins, the reception's screen and the machines would hide the player now and then: the
  // figure (and only it, not the customers) shows through them as a silhouette.
  for (MeshRenderer* r : figure.body->GetComponentsInChildren<MeshRenderer>(true)) r->showThrough = true;

  auto& mover = o.AddComponent<Mover>();
  mover.m_NavMeshAgent = &w.agent;
  mover.m_Animator = &w.animator;
  o.AddComponent<PlayerController>().m_Mover = &mover;

  SceneObject& speech = s.CreateObject("Speech", &o);
  auto& bubbles = speech.AddComponent<SpeechPopUpHolder>();
  for (const char* w : {"speech.push_it", "speech.one_more", "speech.you_got_this", "speech.breathe"}) bubbles.m_SpeechPopUps.emplace_back(&Bubble(s, speech, w));
  bubbles.m_MoneyPickUpPopUp = &Bubble(s, speech, "speech.cha_ching");

  o.AddComponent<ClientService>();
  // The money collector reaches as far as the gold ring round the player's feet: a bundle the ring
  // touches is picked up, so the edge of a pile is enough.
  SceneObject& reach = s.CreateObject("MoneyReach", &o);
  reach.SetTag("MoneyReach");
  auto& reachZone = reach.AddComponent<Collider>();
  reachZone.shape = Collider::Shape::Circle;
  reachZone.radius = kMoneyReach;
  reachZone.motion = Collider::Motion::Moving;
  reachZone.center = w.collider.center;
  reachZone.height = w.collider.height;
  reach.AddComponent<CollectMoney>().m_SpeechPopUpHolder = &bubbles;
  auto& trainer = o.AddComponent<ClientTrainer>();
  trainer.m_Animator = &w.animator;
  trainer.m_SpeechPopUpHolder = &bubbles;
  auto& wrenchPart = o.AddComponent<FixingWrenchActivation>();
  wrenchPart.m_Wrench = &wrench;
  auto& fixing = o.AddComponent<Fixing>();
  fixing.m_Animator = &w.animator;
  fixing.m_Mover = &mover;
  fixing.m_FixingWrenchActivation = &wrenchPart;
  return o;
}

}  // namespace VisitPrefabs

void RegisterVisitPrefabs() {
  using namespace VisitPrefabs;
  LevelFile::RegisterPrefab("VisitSystems", &VisitSystems);
  LevelFile::RegisterPrefab("LabelManager", &VisitPrefabs::LabelManager);
  LevelFile::RegisterPrefab("MoneyBundle", &MoneyBundle);
  LevelFile::RegisterPrefab("MoneyPool", &MoneyPool);
  LevelFile::RegisterPrefab("MoneyHud", &MoneyHud);
  LevelFile::RegisterPrefab("Customer", &Customer);
  LevelFile::RegisterPrefab("CustomerSpawner", [](Scene& s, SceneObject* p) -> SceneObject& { return CustomerSpawner(s, p); });
  LevelFile::RegisterPrefab("ReceptionDesk", [](Scene& s, SceneObject* p) -> SceneObject& { return VisitPrefabs::ReceptionDesk(s, p); });
  LevelFile::RegisterPrefab("TvPanel", &TvPanel);
  LevelFile::RegisterPrefab("RepairSpot", &RepairSpot);
  LevelFile::RegisterPrefab("Player", &Player);
  LevelFile::RegisterPrefab("KeyboardCharacter", &KeyboardCharacter);
  for (int k = 0; k <= int(InteractiveObjectEnum::BackMachine); ++k) {
    const auto kind = static_cast<InteractiveObjectEnum>(k);
    LevelFile::RegisterPrefab(EquipmentName(kind), [kind](Scene& s, SceneObject* p) -> SceneObject& { return Equipment(s, p, kind); });
  }

  ComponentTypes::Register<CustomerFace>();
  ComponentTypes::Register<InteractiveEnvironment>();
  ComponentTypes::Register<InteractiveActivitiesManager>();
  ComponentTypes::Register<AiController>();
  ComponentTypes::Register<AiMover>();
  ComponentTypes::Register<ShowerActivitie>();
  ComponentTypes::Register<Activities>();
  ComponentTypes::Register<ActivitiesAnimationEvents>();
  ComponentTypes::Register<CostumerChangeSkin>();
  ComponentTypes::Register<FatController>();
  ComponentTypes::Register<AiCharacterSpawner>();
  ComponentTypes::Register<::ReceptionDesk>();
  ComponentTypes::Register<ClientService>();
  ComponentTypes::Register<CostumerServiceTimer>();
  ComponentTypes::Register<TvPanelManager>();
  ComponentTypes::Register<ClientPayMoney>();
  ComponentTypes::Register<CostumerTips>();
  ComponentTypes::Register<ShowerUsingPayment>();
  ComponentTypes::Register<TrainingArea>();
  ComponentTypes::Register<TrainingAreaManager>();
  ComponentTypes::Register<ClientTrainer>();
  ComponentTypes::Register<TrainingLabel>();
  ComponentTypes::Register<WeightBarBench>();
  ComponentTypes::Register<Shower>();
  ComponentTypes::Register<SpeechPopUpHolder>();
  ComponentTypes::Register<AiSpeechPopUpHolder>();
  ComponentTypes::Register<Money>();
  ComponentTypes::Register<MoneyObjectPool>();
  ComponentTypes::Register<CollectMoney>();
  ComponentTypes::Register<MoneyUISpawner>();
  ComponentTypes::Register<MoneyUIPooler>();
  ComponentTypes::Register<ObjectPooler>();
  ComponentTypes::Register<DisableMoneyText>();
  ComponentTypes::Register<OnDestroyMoney>();
  ComponentTypes::Register<FixingArea>();
  ComponentTypes::Register<FixingAreaManager>();
  ComponentTypes::Register<Fixing>();
  ComponentTypes::Register<FixLabel>();
  ComponentTypes::Register<FixingWrenchActivation>();
  ComponentTypes::Register<BrokenImageAnimation>();
  ComponentTypes::Register<Label>();
  ComponentTypes::Register<LabelText>();
  ComponentTypes::Register<Mover>();
  ComponentTypes::Register<PlayerController>();
}
