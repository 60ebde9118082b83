/*
 * Runs the training sessions of one piece of equipment. StartTraining switches the object and its
 * bar on, OnFrame adds time scaled by m_TrainingSpeed, and EndTraining settles the tip, releases
 * the customer and switches the object off. Coaches change the pace in between through
 * IncreaseSpeed and DicreaseSpeed. Static events announce each start and end, so that other code
 * can keep track of the running areas.
 */
#include "customers/TrainingArea.h"

#include <algorithm>

#include "audio/The.h"
#include "customers/AiController.h"
#include "customers/CostumerServiceTimer.h"
#include "customers/CostumerTips.h"
#include "customers/InteractiveEnvironment.h"
#include "customers/TrainingLabel.h"
#include "economy/Label.h"
#include "economy/LabelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleEmitter.h"
#include "publisher/Orvale.h"
#include "core/ProcessState.h"

namespace {
// A new game (or test) starts with no subscribers left over from the last one.
const ProcessState::Resetter kEventsReset("TrainingArea's events", [] {
  TrainingArea::m_OnActiveTrainingArea.Clear();
  TrainingArea::m_OnDisableTrainingArea.Clear();
});
}  // namespace

namespace {
// Above this draw a customer that nobody coached tips anyway: about one in five.
constexpr float kUnhelpedTip = 0.8f;
// Speeds at or below this mean nobody is coaching any more.
constexpr float kNobodyCoaching = 0.0501f;
}  // namespace

void TrainingArea::OnCreated() {
  m_Label = m_LabelManager->ReturnLabel(m_LabelEnum);
  if (Label* label = m_Label.Get()) {
    label->GetTransform().SetPosition(m_LabelPosition->GetTransform().Position());
    m_CostumerServiceTimer = label->GetComponent<CostumerServiceTimer>();
    m_TrainingLabel = label->GetComponent<TrainingLabel>();
  }
  // The configured speed is saved before any coaching changes it, and serves as the floor that
  // slowing down returns to.
  m_MinimumTrainingAnimationSpeed = m_TrainingAnimationSpeed;
}

void TrainingArea::StartTraining() {
  // A second start while the training runs (an event played twice) changes nothing.
  if (m_Running && Object().ActiveInHierarchy()) return;
  // An area that was switched off from outside in mid-session gets past the check above and
  // resumes with the time it had, because only EndTraining clears that time.
  Object().SetActive(true);
  m_Running = true;
  m_OnActiveTrainingArea.Invoke(*this);
  ShowBar(true);
  LoopAnimationSpeed(m_TrainingAnimationSpeed);
}

void TrainingArea::OnFrame() {
  if (IsTraining()) {
    // A complete session is held open while the player is helping; it ends once that flag is
    // cleared or when EndTraining is called directly.
    if (!m_IsPlayerTrainerCome) EndTraining();
    return;
  }
  if (CostumerServiceTimer* bar = m_CostumerServiceTimer.Get())
    bar->IncreaseTimerFillAmount(m_MaxTrainingTime > 0 ? m_TrainingTime / m_MaxTrainingTime : 1);
  m_TrainingTime += Time::DeltaTime() * m_TrainingSpeed;
}

void TrainingArea::EndTraining() {
  // Without this check a second call would pay another tip and end the customer's activity again.
  if (!m_Running) return;
  m_Running = false;
  // Read before the end event, whose subscribers may change the flag; the success sound at the end
  // relies on this earlier value.
  const bool playerHelped = m_IsPlayerTrainerCome;
  m_OnDisableTrainingArea.Invoke(*this);
  if (m_IsAiTrainerCome || m_IsPlayerTrainerCome || Random::Value() > kUnhelpedTip) Tip();
  m_FirstClient = true;
  // This has to happen while the equipment still holds its customer, because LoopAnimationSpeed
  // finds the customer's animator through it.
  LoopAnimationSpeed(m_MinimumTrainingAnimationSpeed);
  m_TrainingSpeed = kBaseSpeed;
  if (CostumerServiceTimer* bar = m_CostumerServiceTimer.Get()) bar->ResetFillAmountImage();
  ShowBar(false);
  Object().SetActive(false);
  if (InteractiveEnvironment* e = m_InteractiveEnvironment.Get())
    if (AiController* customer = e->ReturnAiController()) customer->EndActivitie();
  m_TrainingTime = 0;
  m_TrainingEndParticalSystem->Play();
  m_SweatParticals->Stop();
  if (playerHelped) The::Play(&Sounds::trainingSuccess);
}

// Help from the trainer only makes a tip certain, in EndTraining; help from the player is also
// passed on to ClientPay.
void TrainingArea::Tip() {
  const RemoteGameConfig& c = Orvale::remoteConfig;
  const int count = Random::Value() > 0.5f ? c.CostumerTrainingMinMoneySpawnIndex : c.CostumerTrainingMaxMoneySpawnIndex;
  m_CostumerTip->ClientPay(c.CostumerTrainingMinTips, c.CostumerTrainingMaxTips, count, m_IsPlayerTrainerCome);
}

// Amounts add up without an upper limit, so two coaches count together. Each should later be taken
// off with the same amounts: 0.05 plus 0.5 gives 0.55, and taking off 0.5 leads back to 0.05.
void TrainingArea::IncreaseSpeed(float speed, float animationSpeed) {
  m_TrainingSpeed += speed;
  m_TrainingAnimationSpeed += animationSpeed;
  LoopAnimationSpeed(m_TrainingAnimationSpeed);
  if (TrainingLabel* label = m_TrainingLabel.Get()) {
    label->IncreaseWhistleAnimationSpeed();
    label->EnableWhistleShow();
  }
  m_SweatParticals->Play();
}

void TrainingArea::DicreaseSpeed(float speed, float animationSpeed) {
  // Both floors matter when a coach leaves after the speeds were already reset: the subtraction
  // then changes nothing.
  m_TrainingAnimationSpeed = std::max(m_MinimumTrainingAnimationSpeed, m_TrainingAnimationSpeed - animationSpeed);
  m_TrainingSpeed = std::max(kBaseSpeed, m_TrainingSpeed - speed);
  LoopAnimationSpeed(m_TrainingAnimationSpeed);
  TrainingLabel* label = m_TrainingLabel.Get();
  if (label) label->DecreaseWhistleAnimationSpeed();
  // The threshold lies just above the base speed, so a small rounding remainder still counts as
  // nobody coaching. While a second coach's share remains, the speed stays above it and the
  // whistle and sweat go on.
  if (m_TrainingSpeed <= kNobodyCoaching) {
    if (label) label->DisableWhislteShow();
    m_SweatParticals->Stop();
  }
}

// The equipment and its customer get the same value so that their loops stay in step; with no
// customer, only the equipment is set.
void TrainingArea::LoopAnimationSpeed(float value) {
  InteractiveEnvironment* e = m_InteractiveEnvironment.Get();
  if (!e) return;
  if (Animator* a = e->ReturnAnimator()) a->SetFloat("LoopSpeed", value);
  if (AiController* customer = e->ReturnAiController())
    if (Animator* a = customer->ReturnAnimator()) a->SetFloat("LoopSpeed", value);
}

// Drops all coaching at once, whatever was added, but leaves the whistle and the sweat as they
// are.
void TrainingArea::CancelAnimationAndTimeTrainingSpeed() {
  m_TrainingSpeed = kBaseSpeed;
  m_TrainingAnimationSpeed = m_MinimumTrainingAnimationSpeed;
  LoopAnimationSpeed(m_TrainingAnimationSpeed);
}

SceneObject* TrainingArea::ReturnAiTrainerMovePosition() const {
  if (m_AiTrainerMovePositions.empty()) return nullptr;
  // The draw is used directly as an index, so it must stay below the list's size; the empty list
  // was ruled out above.
  return m_AiTrainerMovePositions[static_cast<size_t>(Random::Range(0, static_cast<int>(m_AiTrainerMovePositions.size())))].Get();
}

void TrainingArea::ShowBar(bool shown) {
  if (CostumerServiceTimer* bar = m_CostumerServiceTimer.Get()) bar->EnableDisableObject(shown);
}
