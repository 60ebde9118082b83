#include "economy/PurchareArea.h"

#include <cmath>

#include "audio/The.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "economy/CameraFlights.h"
#include "economy/BuildSurfaceNavmesh.h"
#include "economy/IGameProgression.h"
#include "economy/Label.h"
#include "economy/LabelManager.h"
#include "economy/LabelText.h"
#include "economy/UnlockParticals.h"
#include "economy/UnlockPurchares.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "economy/DisableWall.h"
#include "publisher/Orvale.h"
#include "economy/IWorkerStats.h"
#include "publisher/OrvaleConfig.h"
#include "core/ProcessState.h"

namespace {
// A new game (or test) starts with no subscribers left over from the last one.
const ProcessState::Resetter kEventsReset("PurchareArea's events", [] {
  PurchareArea::m_UnlockSecondPurchareAreas.Clear();
});
}  // namespace

namespace {
constexpr float kLabelLift = 0.02f;
constexpr float kBuildDropHeight = 1.35f;
constexpr float kParticleLift = 2;
}  // namespace

// The limits keep the cast defined: 2147483520 is the largest float below 2^31, and converting a
// float beyond the int range is undefined. So 99.9 gives 99, 3e9 gives 2147483647, and NaN, the
// one value unequal to itself, gives 0.
int PurchareArea::ToCoins(float amount) {
  if (!(amount == amount)) return 0;
  if (amount >= 2147483520.0f) return 2147483647;
  if (amount <= -2147483520.0f) return -2147483647;
  return static_cast<int>(amount);
}

void PurchareArea::OnCreated() { FindReferences(); }

void PurchareArea::FindReferences() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  // A scene may hold several label managers (prices, timers, bars): take one that has this kind.
  if (!m_LabelManager)
    for (auto* manager : engine->FindObjectsOfType<LabelManager>(true))
      for (auto& t : manager->m_PrefebLabels)
        if (t.kind == m_LabenEnum && !m_LabelManager) m_LabelManager = manager;
  if (!m_SaveableEntity) m_SaveableEntity = GetComponent<SaveableEntity>();
}

void PurchareArea::OnStart() {
  if (m_PurchareObjectActivated) {
    // On offer from the start: the label shows what is owed.
    m_PurchareObjectActivated = false;
    ActivatePurchare();
    return;
  }
  if (m_Label) m_Label->Object().SetActive(false);
  Object().SetActive(false);
}

IGameProgression* PurchareArea::Progression() {
  if (!m_IGameProgresion) FindReferences();
  return m_IGameProgresion.Get();
}

bool PurchareArea::WillBeUnlockAreas() {
  IGameProgression* p = Progression();
  return p && p->WillBeUnlockAreas();
}

void PurchareArea::Save() {
  if (!m_SavingWrapper || !m_SaveableEntity) FindReferences();
  if (m_SavingWrapper && m_SaveableEntity) m_SavingWrapper->SaveOne(*m_SaveableEntity);
}

// Borrows a label on first use and keeps it; later calls only move it to the spot and show it
// again. The opening text is the debt, so a price of 100 with 30 paid reads 70.
void PurchareArea::FindLabel() {
  if (!m_Label) {
    if (!m_LabelManager) FindReferences();
    if (!m_LabelManager) {
      Log::Error("Purchase spot " + Object().Path() + " has no label manager.");
      return;
    }
    Label* label = m_LabelManager->ReturnLabel(m_LabenEnum);
    if (!label) return;
    m_Label = label;
    m_LabelText = label->Object().GetComponentInChildren<LabelText>(true);
    if (m_LabelText) m_LabelText->SetText(std::max(0.0f, m_PurchareCost - m_PaidMoney));
  }
  m_Label->GetTransform().SetPosition(GetTransform().Position() + glm::vec3(0, kLabelLift, 0));
  m_Label->Object().SetActive(true);
}

void PurchareArea::PaidMoney(int moneyAmount) {
  // This total runs ahead of m_TextPaidMoney. It is saved with each payment, so coins that have
  // left the wallet are not lost if the game closes before UnlockText has counted them.
  m_PaidMoney += static_cast<float>(moneyAmount);
  Save();
}

void PurchareArea::UnlockText(float textPaidMoney) {
  m_TextPaidMoney += textPaidMoney;
  if (!m_LabelText) return;
  m_LabelText->SetText(std::max(0.0f, m_PurchareCost - m_TextPaidMoney));
  m_LabelText->AnimateTextObject();
}

void PurchareArea::UnlockArea() {
  // Tests the label's count, not m_PaidMoney: with a price of 100 fully paid but only 75 counted
  // by UnlockText, the spot waits. The m_IsUnlocked test makes repeated calls harmless.
  if (m_IsUnlocked || m_TextPaidMoney < m_PurchareCost) return;
  if (m_UnlockObject)
    UnlockObjectSpot();
  else
    UnlockWorkerSpot();
}

void PurchareArea::UnlockObjectSpot() {
  m_IsUnlocked = true;
  if (!m_Tutorial && WillBeUnlockAreas()) {
    m_DisableMovement.Invoke();
    // The sweep lets the player move again once its camera is back.
    Tweens::DelayedCall(0.4f, [] { m_UnlockSecondPurchareAreas.Invoke(); }, true);
  }
  SceneObject& object = *m_UnlockObject;
  // Detached from its parent first, so that HideSpot cannot switch the object off along with the
  // spot.
  object.SetParent(nullptr, true);
  object.SetActive(true);
  // Saved before the animation starts, so closing the game during it keeps the purchase.
  Save();
  // The resting place is read before the object is lifted; the second tween brings it back exactly
  // here.
  const glm::vec3 rest = object.GetTransform().Position();
  RaiseDisableObjectComponents();
  if (auto* particals = object.GetComponent<UnlockParticals>()) particals->ActivateParticals();

  object.GetTransform().SetLocalScale(glm::vec3(0.4f));
  object.GetTransform().SetPosition(rest + glm::vec3(0, kBuildDropHeight, 0));
  The::Play3D(&Sounds::unlockSound, GetTransform().Position());
  ReleaseLabel();

  Ref<PurchareArea> self = this;
  Ref<SceneObject> built = &object;
  // The object grows from 0.4 to full size in 0.3 s while hanging 1.35 above its place, then falls
  // for 0.45 s. FinishBuild waits for the landing, so the navigation surface is built around the
  // final position.
  Tweens::Scale(object.GetTransform(), glm::vec3(1), 0.3f)->SetEase(Ease::OutBack)->OnComplete([self, built, rest] {
    if (!built) return;
    Tweens::Kill(built->GetTransform());
    Tweens::Move(built->GetTransform(), rest, 0.45f)->SetEase(Ease::OutBounce)->OnComplete([self] {
      if (self) self->FinishBuild();
    });
  });
}

void PurchareArea::FinishBuild() {
  RaiseBuildNavMesh();
  HideSpot();
  const char* placement = OrvaleConfig::AD_INTERSTITIAL_BUILD_ITEM;
  if (m_UnlockPurchares) {
    m_UnlockPurchares->UnlockGameObject();
    placement = OrvaleConfig::AD_INTERSTITIAL_EXPAND_AREA;
  }
  if (GameManager::MayOfferInterstitial()) {
    const std::string name = placement;
    Tweens::DelayedCall(1.0f, [name] { CameraFlights::OfferInterstitial(name); }, true);
  }
}

void PurchareArea::UnlockWorkerSpot() {
  The::Play3D(&Sounds::unlockSound, GetTransform().Position());
  ReleaseLabel();
  // Movement stays locked during the camera flight; backAtPlayer must run at the end of each path
  // below, or the player stays stuck.
  m_DisableMovement.Invoke();
  RaiseDisableObjectComponents();
  m_IsUnlocked = true;
  Save();
  HideSpot();

  Ref<PurchareArea> self = this;
  ICameraFlight* holder = m_CameraHolder.Get();
  SceneObject* worker = m_Worker.Get();
  // The event is static, so the controls come back even if the spot is destroyed during the
  // flight. Only the sweep request needs the spot to be alive.
  auto backAtPlayer = [self] {
    m_EnableMovement.Invoke();
    if (self && self->WillBeUnlockAreas()) m_UnlockSecondPurchareAreas.Invoke();
  };
  if (!holder || !worker) {
    // Nothing to fly to: hire at once and give the controls back.
    HireWorker();
    backAtPlayer();
    return;
  }
  Ref<ICameraFlight> camera = holder;
  holder->CameraMoveAnimationToPosition(worker->GetTransform())->OnComplete([self, camera, backAtPlayer] {
    if (self) self->HireWorker();
    if (!camera) {
      backAtPlayer();
      return;
    }
    camera->CameraBackToPlayer()->OnComplete(backAtPlayer);
  });
}

void PurchareArea::HireWorker() {
  if (!m_Worker) return;
  if (IWorkerStats* stats = FindWorkerStats()) {
    stats->Upgrade();
    return;
  }
  Log::Warning("Worker " + m_Worker->Path() + " has no worker stats to hire.");
}

// Puts the spot on offer, with the label growing from a tenth of its size in 0.4 s. Does nothing
// for a spot already on offer or bought. Without a label the spot still becomes active.
void PurchareArea::ActivatePurchare() {
  if (m_PurchareObjectActivated || m_IsUnlocked) return;
  FindLabel();
  if (m_Label) {
    Transform& t = m_Label->GetTransform();
    t.SetLocalScale(glm::vec3(0.1f));
    Tweens::Scale(t, glm::vec3(1), 0.4f)->SetEase(Ease::OutBack);
  }
  Object().SetActive(true);
  m_PurchareObjectActivated = true;
}

void PurchareArea::DiActivatePurchare() {
  Object().SetActive(false);
  // The label is hidden but not released, so the next ActivatePurchare shows the same one.
  if (m_Label) m_Label->Object().SetActive(false);
  m_PurchareObjectActivated = false;
}

void PurchareArea::IntantiateUnlockParticals() {
  if (!m_Particals) return;
  Engine* engine = Engine::Current();
  SceneObject& burst = m_Particals(*Object().GetScene(), nullptr);
  burst.GetTransform().SetPosition(GetTransform().Position() + glm::vec3(0, kParticleLift, 0));
  burst.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  engine->Place(burst);
  // Held by Ref because the burst may be gone before the two seconds are over.
  Ref<SceneObject> done = &burst;
  Tweens::DelayedCall(2.0f, [done] {
    if (done && Engine::Current()) Engine::Current()->Destroy(*done);
  });
}

void PurchareArea::RaiseBuildNavMesh() {
  bool built = false;
  for (auto& target : m_BuildNavMeshTargets)
    if (target) {
      target->BuildNavMeshSurface();
      // Notes whether the built object was among the targets, so its surface is not built twice.
      built |= m_UnlockObject && &target->Object() == m_UnlockObject.Get();
    }
  // The built object's own footprint is always cut out, bound or not.
  if (!built && m_UnlockObject)
    if (auto* surface = m_UnlockObject->GetComponent<BuildSurfaceNavmesh>()) surface->BuildNavMeshSurface();
  m_BuildNavMesh.Invoke();
}

void PurchareArea::RaiseDisableObjectComponents() {
  for (auto& target : m_DisableObjectTargets)
    if (target) target->SetActive(false);
  for (auto& wall : m_DisableWallTargets)
    if (wall) wall->DisableObject();
  m_DisableObjectComponents.Invoke();
}

void PurchareArea::ReleaseLabel() {
  if (m_Label) m_Label->NotUsing();
}

void PurchareArea::HideSpot() {
  Object().SetActive(false);
  m_PurchareObjectActivated = false;
}

// The restore path's counterpart to the drop animation: the object appears at full size where it
// stands, and the same markings and walls are removed.
void PurchareArea::PlaceUnlockObject() {
  if (!m_UnlockObject) return;
  SceneObject& object = *m_UnlockObject;
  object.SetActive(true);
  object.SetParent(nullptr, true);
  object.GetTransform().SetLocalScale(glm::vec3(1));
  RaiseDisableObjectComponents();
}

StateMap PurchareArea::CaptureState() {
  StateMap s;
  s.SetBool("IsPurchare", m_IsUnlocked);
  s.SetFloat("MoneyPaid", m_PaidMoney);
  return s;
}

void PurchareArea::RestoreState(const StateMap& s) {
  const bool unlocked = s.GetBool("IsPurchare");
  float paid = s.GetFloat("MoneyPaid");
  // A damaged amount owes the full price rather than breaking the spot.
  if (!std::isfinite(paid) || paid < 0) paid = 0;
  m_IsUnlocked = unlocked;
  m_PaidMoney = m_TextPaidMoney = paid;

  // The game was closed while the last bundles were in flight: every coin has left the wallet, so
  // the purchase is completed now, as if they had landed.
  const bool completeNow = !m_IsUnlocked && IsPaidEnoughMoney();
  if (completeNow) m_IsUnlocked = true;
  if (!m_IsUnlocked) return;

  HideSpot();
  PlaceUnlockObject();
  RaiseBuildNavMesh();
  ReleaseLabel();
  // The group's own flag is kept only by a full save, so the bought spot opens its group again:
  // a restart never loses the spots a purchase put on offer.
  if (m_UnlockPurchares) m_UnlockPurchares->UnlockGameObject();
  // A bought worker spot whose worker was never hired: the game was closed during the camera's
  // flight to the worker, after the spot was saved bought but before the hire at the flight's end.
  // The coins are gone, so the worker is hired now, as the flight would have.
  const bool hireNow = !completeNow && !m_UnlockObject && static_cast<bool>(m_Worker);
  if (!completeNow && !hireNow) return;
  // Saving, counting and hiring wait until every saved record has been applied and the scene has
  // started, so the game manager's restored level is not overwritten afterwards, and a worker
  // restored after this spot has its own record read before it is asked whether it is hired.
  Ref<PurchareArea> self = this;
  if (Tweens::Current())
    Tweens::DelayedCall(0, [self, completeNow] {
      if (!self) return;
      if (completeNow)
        self->FinishRestoredPurchase();
      else if (self->WorkerLevel() == 0)
        self->HireWorker();
    }, true);
}

void PurchareArea::FinishRestoredPurchase() {
  Save();
  // A worker that says it is hired already keeps its level.
  if (WorkerLevel() <= 0) HireWorker();
  GameEvents::IncreaseHowMuchObjectCountUnlocked.Invoke();
}

IWorkerStats* PurchareArea::FindWorkerStats() const {
  if (!m_Worker) return nullptr;
  for (auto& c : m_Worker->Components())
    if (auto* stats = dynamic_cast<IWorkerStats*>(c.get())) return stats;
  return nullptr;
}

int PurchareArea::WorkerLevel() const {
  const IWorkerStats* stats = FindWorkerStats();
  return stats ? stats->ReturnLevelWorker() : -1;
}
