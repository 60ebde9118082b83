#include "economy/BuildSurfaceNavmesh.h"

#include "platform/core/SceneObject.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/Navigation.h"

void BuildSurfaceNavmesh::BuildNavMeshSurface() {
  Navigation* nav = Navigation::Current();
  if (!nav) return;
  NavMesh& mesh = nav->Mesh();
  NavObstacleBox box;
  box.center = GetTransform().Position() + glm::vec3(0, m_NavMeshSurface.y, 0);
  box.halfExtents = m_NavMeshSurface;
  box.yawDegrees = GetTransform().EulerAngles().y;
  if (m_ObstacleId == 0)
    m_ObstacleId = mesh.AddObstacle(box);
  else
    mesh.MoveObstacle(m_ObstacleId, box);
  // A mesh not yet built takes the footprint in with its first build.
  if (mesh.IsBuilt()) mesh.RebuildChangedTiles();
}
