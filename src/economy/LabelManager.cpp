/*
 * Pools labels by kind: a request takes the first free match from the list, or builds one from a
 * template and adds it there. Labels stay listed while in use, so giving one back needs only its
 * own NotUsing.
 */
#include "economy/LabelManager.h"

#include "economy/Label.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

Label* LabelManager::ReturnLabel(LabelEnum kind) {
  for (auto& ref : m_SpawnedLabelList) {
    Label* label = ref.Get();
    if (label && !label->IsUsingLabel() && label->ReturnLabelEnum() == kind) {
      label->IsUsing();
      return label;
    }
  }
  Label* label = SpawnLabel(kind);
  if (!label) {
    Log::Error("There is no label template of kind " + std::to_string(static_cast<int>(kind)) + ".");
    return nullptr;
  }
  m_SpawnedLabelList.emplace_back(label);
  label->IsUsing();
  return label;
}

Label* LabelManager::SpawnLabel(LabelEnum kind) {
  for (auto& t : m_PrefebLabels) {
    if (t.kind != kind || !t.build) continue;
    Scene* scene = Object().GetScene();
    SceneObject& o = t.build(*scene, &Object());
    Label* label = o.GetComponent<Label>();
    if (!label) label = &o.AddComponent<Label>();
    // Overrides the prefab's kind, since ReturnLabel later compares this field when looking for a
    // label to reuse.
    label->m_LabelEnum = kind;
    Engine::Current()->Place(o);
    return label;
  }
  return nullptr;
}
