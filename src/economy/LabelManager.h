#pragma once
// LabelManager: hands out floating labels by kind, reusing those that were given back.
#include <functional>
#include <vector>

#include "economy/LabelEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class Label;
class Scene;

class LabelManager : public Component {
 public:
  // A label template: its kind, and the prefab that builds it (the built object carries a Label).
  struct Template {
    LabelEnum kind;
    Prefab build;
  };

  // A free label of the kind, shown and marked in use; a new one when none is free. Nullptr (with an
  // error logged) when the scene has no template of that kind.
  Label* ReturnLabel(LabelEnum kind);
  // Builds a label from the first template of the kind, under the manager; nullptr without one.
  Label* SpawnLabel(LabelEnum kind);
  const std::vector<Ref<Label>>& SpawnedLabels() const { return m_SpawnedLabelList; }

  std::vector<Template> m_PrefebLabels;

 private:
  std::vector<Ref<Label>> m_SpawnedLabelList;
};
