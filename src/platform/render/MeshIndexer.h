#pragma once
// MeshIndexer: the GPU form of a flat-shaded mesh. The triangle list repeats every corner once per
// triangle it belongs to, and a software GPU shades each copy on the CPU. Here corners that agree in
// position, texture coordinate and blend offset are shared through 16-bit indices, and each triangle
// takes its normals from its last corner (the provoking vertex of GL's flat interpolation), so the
// picture stays the same with about a third of the vertices.
//
// The indices come in chunks of at most kChunkIndices, each numbered from its own base vertex, so
// that 16-bit indices (which the driver walks on the CPU) serve a mesh of any size. On llvmpipe the
// chunk size made no measurable difference between 240 and 3000.
#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

struct IndexedMesh {
  static constexpr int kChunkIndices = 960;
  struct Chunk {
    int firstIndex = 0, indexCount = 0, baseVertex = 0, vertexCount = 0;
  };
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // three per triangle, counted from the chunk's base vertex
  std::vector<Chunk> chunks;      // in the mesh's triangle order
};

// Triangles keep their order and winding; a trailing partial triangle is dropped.
IndexedMesh IndexForFlatShading(const Mesh& mesh, int chunkIndices = IndexedMesh::kChunkIndices);
