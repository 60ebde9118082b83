#pragma once
// AiCharacterSpawner: the pool of customers; its own position is where every customer comes in and
// goes out.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class AiController;
class InteractiveActivitiesManager;
class Scene;

class AiCharacterSpawner : public Component {
 public:
  // The first pooled customer that is not in play, or a new one from a random template.
  AiController* SpawnAiCharacter();
  void OnTakeAiCharacterFromPool(AiController& customer);

  const std::vector<Ref<AiController>>& ReturnCharacters() const { return m_AiControllerList; }

  // The customer templates: each builds a dormant character tree whose root carries an AiController.
  std::vector<Prefab> m_AiController;
  // The gym's machines, handed out by the scene's builder; each customer made here gets them.
  Ref<InteractiveActivitiesManager> m_InteractiveActivitiesManager;

  template <class V>
  void Visit(V&) {}

 private:
  AiController* CreateCharacter();

  std::vector<Ref<AiController>> m_AiControllerList;
};
