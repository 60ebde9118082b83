/*
 * Attaches a RectTransform and fills in its placement; the pivot keeps its default, the centre,
 * until the caller changes it.
 */
#include "platform/ui/Widgets.h"

#include "platform/core/SceneObject.h"

RectTransform& RectTransform::AddTo(SceneObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                                    glm::vec2 size) {
  auto& r = o.AddComponent<RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}
