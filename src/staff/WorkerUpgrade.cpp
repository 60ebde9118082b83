#include "staff/WorkerUpgrade.h"

#include <algorithm>

#include "core/GameManager.h"
#include "economy/CameraFlights.h"
#include "core/SaveProgression.h"
#include "core/SaveableEntity.h"
#include "core/SavingWrapper.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Widgets.h"
#include "publisher/Orvale.h"
#include "economy/IWorkerStats.h"
#include "staff/UpgradePanel.h"
#include "publisher/OrvaleConfig.h"

namespace {
constexpr float kPop = 1.3f;
constexpr float kPopTime = 0.3f;

void Show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* object = o.Get()) object->SetActive(shown);
}

// Grows the target by a third and lets it settle back to its own size.
void Pop(SceneObject& o) {
  Transform& t = o.GetTransform();
  t.SetLocalScale(t.LocalScale() * kPop);
  Transform* target = &t;
  Ref<SceneObject> owner(o);
  Tweens::Scale(t, glm::vec3(1), kPopTime)->SetEase(Ease::InOutSine)->OnComplete([target, owner] {
    if (owner) Tweens::Kill(*target);
  });
}
}  // namespace

void WorkerUpgrade::OnCreated() {
  // A level file's price list of the wrong length or with negative prices would let a step be
  // bought for nothing or pay the player; the row keeps three prices of at least 0.
  if (m_ButtonCosts.size() != kSteps)
    Log::Warning("Upgrade row \"" + Object().Path() + "\" needs " + std::to_string(kSteps) + " prices.");
  m_ButtonCosts.resize(kSteps, 0);
  for (int& cost : m_ButtonCosts) cost = std::max(cost, 0);
  m_levelBarUpgrade.resize(kSteps);
  if (Button* button = m_Button.Get()) m_OnClick = button->onClick.Subscribe([this] { UpgradeButton(); });
}

void WorkerUpgrade::OnDestroyed() { m_OnClick.Reset(); }

void WorkerUpgrade::OnStart() {
  SettleWithWorker();
  UpdateTextButtons();
  ChangeWorkerSprite();
}

void WorkerUpgrade::LoadSavedStep() {
  // The panel is hidden when the scene loads, so the load of every entity missed this row.
  if (SaveableEntity* entity = GetComponent<SaveableEntity>(); entity && m_SavingWrapper) {
    // A record that cannot be read is logged and the row shows the level it was authored with.
    try {
      m_SavingWrapper->loadOneState(*entity);
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
}

void WorkerUpgrade::SettleWithWorker() {
  TakeWorker();
  LoadSavedStep();
  if (!m_Iworker) return;
  const int level = m_Iworker->ReturnLevelWorker();
  if (level < 0) return;
  // Each missing step raises the worker once, as the flight would have; the worker saves itself.
  for (int l = level; l < m_ButtonLvl; ++l) m_Iworker->Upgrade();
}

void WorkerUpgrade::TakeWorker() {
  m_Iworker = nullptr;
  if (SceneObject* worker = m_IWorker.Get())
    for (auto& c : worker->Components())
      if (auto* stats = dynamic_cast<IWorkerStats*>(c.get())) {
        m_Iworker = stats;
        return;
      }
  Log::Warning("Upgrade row \"" + Object().Path() + "\" has no worker to raise.");
}

int WorkerUpgrade::ReturnButtonCost() const {
  if (m_ButtonLvl >= kSteps) return kFinishedCost;
  return m_ButtonCosts[static_cast<size_t>(std::max(m_ButtonLvl, 0))];
}

int WorkerUpgrade::Money() {
  return m_SaveProgression->m_Money;
}

void WorkerUpgrade::UpdateTextButtons() {
  const int money = Money();
  for (int i = 0; i < std::min(m_ButtonLvl, kSteps); ++i)
    if (Image* pip = m_levelBarUpgrade[static_cast<size_t>(i)].Get()) pip->Object().SetActive(true);
  if (m_ButtonLvl >= 1) Show(m_NotPurcharedWorkerBackground, false);
  if (m_ButtonLvl >= kSteps) {
    if (Button* button = m_Button.Get()) {
      button->interactable = false;
      button->Object().SetActive(false);
    }
    Show(m_MaxImage, true);
    Show(m_NotEnoughtMoneyBackground, false);
    const size_t frames = std::min(m_WorkerBorderImage.size(), m_WorkerBorderSprites.size());
    for (size_t i = 0; i < frames; ++i)
      if (Image* frame = m_WorkerBorderImage[i].Get()) m_WorkerBorderSprites[i].ApplyTo(*frame);
    return;
  }
  const int price = ReturnButtonCost();
  if (Text* text = m_ButtonCostText.Get()) text->text = std::to_string(price);
  Show(m_NotEnoughtMoneyBackground, money < price);
}

void WorkerUpgrade::UpgradeButton() {
  if (m_ButtonLvl >= kSteps) return;  // a finished row has nothing left to sell
  // A row whose worker is missing (a broken level) would take the money for nothing.
  if (!m_IWorker || !m_Iworker) return;
  const int price = ReturnButtonCost();
  if (Money() < price) return;
  Pay(price);
  if (m_ButtonLvl == 0) {
    Hire(price);
  } else {
    m_Iworker->Upgrade();
    SendBought("NPC Upgraded", "{\"npcUpgraded\":", price);
    CameraFlights::OfferInterstitial(OrvaleConfig::AD_INTERSTITIAL_NPC_UPGRADE);
  }
  ChangeWorkerSprite();
  ++m_ButtonLvl;
  UpdateTextButtons();
  AnimateBarLevel();
  AnimateWorkerIcon();
  if (UpgradePanel* panel = m_UpgradePanel.Get()) panel->UpdateUpgradeButtons();
  Save();
}

void WorkerUpgrade::Hire(int price) {
  SceneObject* worker = m_IWorker.Get();
  IWorkerCameraVisit* camera = m_CameraTransition.Get();
  if (camera) {
    // The visit closes this row's panel for the flight and opens it again when the camera is back.
    camera->VisitWorker(
        *worker, *m_Iworker, m_UpgradePanel.Get(),
        [](Component& panel) {
          if (auto* p = dynamic_cast<UpgradePanel*>(&panel)) p->DiActivatePanel();
        },
        [](Component& panel) {
          if (auto* p = dynamic_cast<UpgradePanel*>(&panel)) p->ActivatePanel();
        });
  } else {
    m_Iworker->Upgrade();  // no camera to fly (tools, a level without one): hired on the spot
  }
  SendBought("NPC Bought", "{\"npcBougth\":", price);
}

void WorkerUpgrade::Pay(int price) {
  m_SaveProgression->RemoveMoney(price);
}

void WorkerUpgrade::SendBought(const char* eventName, const char* key, int price) const {
  const std::string worker = m_IWorker ? m_IWorker->Name() : std::string();
  Orvale::SendEvent(eventName, key + worker + ", \"cashAmount\":" + std::to_string(price) + "}");
}

void WorkerUpgrade::Save() {
  if (SaveableEntity* entity = GetComponent<SaveableEntity>(); entity && m_SavingWrapper) m_SavingWrapper->SaveOne(*entity);
}

void WorkerUpgrade::ChangeWorkerSprite() {
  Image* icon = m_WorkerIcon.Get();
  if (!icon || m_WorkerSprites.empty()) return;
  const size_t i = static_cast<size_t>(std::clamp(m_ButtonLvl, 0, 2));
  m_WorkerSprites[std::min(i, m_WorkerSprites.size() - 1)].ApplyTo(*icon);
}

void WorkerUpgrade::AnimateBarLevel() {
  const int i = m_ButtonLvl - 1;
  if (i < 0 || i >= kSteps) return;
  if (Image* pip = m_levelBarUpgrade[static_cast<size_t>(i)].Get()) Pop(pip->Object());
}

void WorkerUpgrade::AnimateWorkerIcon() {
  if (Image* icon = m_WorkerIcon.Get()) Pop(icon->Object());
}

StateMap WorkerUpgrade::CaptureState() {
  StateMap state;
  state.SetInt("ButtonLevel", m_ButtonLvl);
  return state;
}

void WorkerUpgrade::RestoreState(const StateMap& state) {
  // A record from a broken save beyond the three steps is read as finished, never beyond.
  m_ButtonLvl = std::clamp(static_cast<int>(state.GetInt("ButtonLevel")), 0, kSteps);
}
