#pragma once
// A 40 x 40 m gym for the benchmarks: the floor, an outer ring of walls and rows of machines.
#include "platform/nav/NavMesh.h"

inline void LayOutGym(NavMesh& mesh) {
  mesh.AddFloorRect({0, 0, 0}, {40, 40});
  // Interior walls with doorways, splitting off an office and a shower room.
  mesh.AddObstacle({{-10, 1.5f, 12}, {10, 1.5f, 0.15f}, 0});
  mesh.AddObstacle({{14, 1.5f, 12}, {6, 1.5f, 0.15f}, 0});
  mesh.AddObstacle({{8, 1.5f, 16}, {0.15f, 1.5f, 4}, 0});
  // Six rows of five machines, 2 x 2 m each.
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 5; ++col)
      mesh.AddObstacle({{-14.0f + col * 7, 0.75f, -16.0f + row * 4.5f}, {1, 0.75f, 1}, col % 2 ? 0.0f : 15.0f});
}
