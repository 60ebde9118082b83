#pragma once
// Prefab: what builds one kind of object into a scene, under a parent or at the root, and hands the
// object back. Level files, pools and spawners all hold their builders as one.
#include <functional>

class Scene;
class SceneObject;

using Prefab = std::function<SceneObject&(Scene& scene, SceneObject* parent)>;
