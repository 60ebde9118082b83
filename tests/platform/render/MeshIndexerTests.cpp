#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshIndexer.h"

namespace {
// The indexed mesh must draw exactly the triangles of the list: same corners in the same turning
// order, the last corner carrying the face's normals (GL's flat interpolation reads that one).
void ExpectSameTriangles(const Mesh& mesh, const IndexedMesh& ix, const char* what) {
  ASSERT_EQ(ix.indices.size(), mesh.vertices.size() - mesh.vertices.size() % 3) << what;
  size_t triangle = 0;
  for (const IndexedMesh::Chunk& c : ix.chunks) {
    ASSERT_EQ(c.firstIndex, int(triangle * 3)) << what;
    for (int i = 0; i < c.indexCount; i += 3, ++triangle) {
      const MeshVertex* in = &mesh.vertices[triangle * 3];
      const MeshVertex* out[3];
      for (int k = 0; k < 3; ++k) {
        const int local = ix.indices[size_t(c.firstIndex + i + k)];
        ASSERT_LT(local, c.vertexCount) << what;
        out[k] = &ix.vertices[size_t(c.baseVertex + local)];
      }
      // Find the input corner that became the first output corner; the rest must follow in turn.
      int shift = -1;
      for (int s = 0; s < 3 && shift < 0; ++s) {
        bool match = true;
        for (int k = 0; k < 3; ++k) {
          const MeshVertex& a = in[(s + k) % 3];
          match = match && a.position == out[k]->position && a.uv == out[k]->uv &&
                  a.blendPosition == out[k]->blendPosition;
        }
        if (match) shift = s;
      }
      ASSERT_GE(shift, 0) << what << ": triangle " << triangle << " lost its corners or winding";
      EXPECT_EQ(out[2]->normal, in[0].normal) << what << ": triangle " << triangle;
      EXPECT_EQ(out[2]->blendNormal, in[0].blendNormal) << what << ": triangle " << triangle;
    }
  }
  EXPECT_EQ(triangle * 3, ix.indices.size()) << what;
}

TEST(MeshIndexerTest, DrawsTheSameTrianglesWithFarFewerVertices) {
  struct Case {
    const char* what;
    std::function<void(MeshBuilder&)> build;
    int chunkIndices;
  } cases[] = {
      {"box", [](MeshBuilder& b) { b.Box({1, 2, 3}); }, IndexedMesh::kChunkIndices},
      {"rounded box", [](MeshBuilder& b) { b.RoundedBox({1, 1, 1}, 0.2f, 2); }, IndexedMesh::kChunkIndices},
      {"sphere", [](MeshBuilder& b) { b.Sphere(1, 12, 8); }, IndexedMesh::kChunkIndices},
      {"body with a blend shape",
       [](MeshBuilder& b) { b.Body({0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f}); },
       IndexedMesh::kChunkIndices},
      // Chunks split the mesh between quads' halves and restart numbering; tiny ones still work.
      {"body in small chunks",
       [](MeshBuilder& b) { b.Body({0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f}); }, 30},
      {"palette cells on one box", [](MeshBuilder& b) {
         b.SetUv({0.1f, 0.1f});
         b.Box({1, 1, 1});
         b.SetUv({0.9f, 0.9f});
         b.SetTransform(glm::translate(glm::mat4(1), glm::vec3(0.25f, 0, 0)));
         b.Box({0.5f, 1, 1});  // shares corner positions with the first box but not its colour
       }, IndexedMesh::kChunkIndices},
  };
  for (const Case& c : cases) {
    MeshBuilder b;
    c.build(b);
    const std::shared_ptr<Mesh> mesh = b.Build();
    const IndexedMesh ix = IndexForFlatShading(*mesh, c.chunkIndices);
    ExpectSameTriangles(*mesh, ix, c.what);
    for (const IndexedMesh::Chunk& chunk : ix.chunks) EXPECT_LE(chunk.indexCount, c.chunkIndices) << c.what;
    if (c.chunkIndices == IndexedMesh::kChunkIndices) {
      EXPECT_LT(ix.vertices.size() * 2, mesh->vertices.size()) << c.what << ": corners were not shared";
    }
  }
}

TEST(MeshIndexerTest, AnEmptyOrUnfinishedListGivesNoTriangles) {
  Mesh empty;
  EXPECT_TRUE(IndexForFlatShading(empty).chunks.empty());
  Mesh partial;
  partial.vertices.resize(5);  // one triangle and two stray corners
  partial.vertices[0].position = {0, 0, 0};
  partial.vertices[1].position = {1, 0, 0};
  partial.vertices[2].position = {0, 0, 1};
  const IndexedMesh ix = IndexForFlatShading(partial);
  ASSERT_EQ(ix.chunks.size(), 1u);
  EXPECT_EQ(ix.chunks[0].indexCount, 3);
  ExpectSameTriangles(partial, ix, "partial");
}
}  // namespace
