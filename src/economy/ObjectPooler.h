#pragma once
// ObjectPooler: a general pool of objects by tag, filled when it is created.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class Scene;

class ObjectPooler : public Component {
 public:
  struct Pool {
    std::string tag;
    std::vector<Prefab> prefabs;
    int size = 0;
  };

  // The first object of the tag that is not in play, moved there and activated; nullptr if none.
  SceneObject* SpawnFromPool(const std::string& tag, glm::vec3 position);
  void ResetPool();

  static inline ObjectPooler* Instance = nullptr;
  std::vector<Pool> m_Pools;

  template <class V>
  void Visit(V&) {}

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  std::map<std::string, std::deque<Ref<SceneObject>>> m_PoolDictionary;
};
